// The sunburst behind rewards: two fans of flickering rays that turn against each other, a glow and a shower of stars.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimEmitter;
class UpdateEvent;
struct NewRayEffectStyle;

// Transparent until started. Its owner must stop it, started or not; it then leaves its parent for good.
class RayEffectAnimation : public GlimElementContainer {
public:
    static constexpr double FADE_INOUT_TIME = 0.4;
    static constexpr double DEFAULT_ELLIPSE_HALFWIDTH = 160;
    static constexpr double DEFAULT_ELLIPSE_HALFHEIGHT = 80;

    // The offsets are the half sizes of the ellipse on which the rays begin; the rate is in degrees a second.
    explicit RayEffectAnimation(Ref<GlimTexture> rayTexture = {}, int numRays = 15, int rotationRate = 30,
                                double widthOffset = DEFAULT_ELLIPSE_HALFWIDTH,
                                double heightOffset = DEFAULT_ELLIPSE_HALFHEIGHT, bool useEmitter = true);
    static Ref<RayEffectAnimation> createRewardAnimationFromStyle(const NewRayEffectStyle& style);

    void start(bool fade = false);
    void stop(bool fade = false);
    // The rays swell for a moment.
    void raySurge();

    // These stretch the rays and the glow; the stars stay round.
    double scaleX() const override;
    double scaleY() const override;
    void setScaleX(double scale) override;
    void setScaleY(double scale) override;

private:
    Ref<GlimImage> addRay(GlimElementContainer& fan, const Ref<GlimTexture>& texture, double angle, double maxAlpha);
    void addGlow(double halfWidth, double halfHeight);
    void turn(const UpdateEvent& event);
    void scaleStars();
    void stopFade();
    void cleanup();

    Ref<GlimElementContainer> _rayContainer;
    Ref<GlimElementContainer> _rays;
    Ref<GlimElementContainer> _raysCCW;
    Ref<GlimEmitter> _emitter;
    Ref<GlimTextureAtlas> _rayAtlas;
    std::vector<Ref<GenericEaser>> _fadeEasers;
    WeakRef<GenericEaser> _fadeInOutAnim;
    double _rotationRate;
    double _ellipseHalfWidth;
    double _ellipseHalfHeight;
    Subscription _frames;
};
