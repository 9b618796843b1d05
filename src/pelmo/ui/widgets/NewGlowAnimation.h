// An image with a coloured inner glow and a drop shadow, which can pulse and be dimmed.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
namespace clips {
class Bitmap;
} // namespace clips

class NewGlowStyle {
public:
    // Only the drop shadow, and no rim when dimmed.
    static NewGlowStyle NoGlow();
    static NewGlowStyle YellowStroke();
    static NewGlowStyle NewGlowStyleWithColor(uint32_t color);

    // The width is in pixels of the picture, and is halved on screens of low density.
    NewGlowStyle(uint32_t color, int width, int strength, int quality = 1);

    uint32_t strokeColor;
    int strokeWidth;
    int strokeStrength;
    int glowQuality;
    bool hasRim = true;
};

struct NewGlowAnimStyle {
    static const NewGlowAnimStyle NoAnimation, SlowGlowThrob, SlowGlowPulse, SlowImagePulse;

    bool hasGlowAnim() const { return minAlpha != maxAlpha; }
    bool hasScaleAnim() const { return minScale != maxScale; }

    // Seconds a pulse; 0 for none.
    double pulseSpeed = 0;
    double minAlpha = 1;
    double maxAlpha = 1;
    double minScale = 1;
    double maxScale = 1;
};

// Centred on its origin. It stays hidden until the texture's pixels have arrived, and rasterises only then.
class NewGlowAnimation : public GlimElementContainer {
public:
    using Loaded = Callback<Ref<NewGlowAnimation>>;

    // `textureScale` is how many times the caller will enlarge it; the glow is that much thinner.
    NewGlowAnimation(Ref<GlimTexture> texture, const NewGlowStyle& glowStyle, const NewGlowAnimStyle& animStyle = {},
                     bool autoStartAnim = true, int textureScale = 1, const Loaded& loaded = {});

    void setDimmed(bool dim);
    // The pulses end when the animation is off the stage during a frame.
    void startAnimation();
    void stopAnimation();
    void cleanup();

    const Ref<GlimTexture>& getTexture() const { return _texture; }
    // Of the base image; 0 until it is built.
    double getBaseWidth() const;
    double getBaseHeight() const;
    // The texture with the glow's margin.
    int width() const;
    int height() const;

    Ref<GlimElement> hitTest(double localX, double localY) override;
    Ref<GlimElement> handleMouseEvent(MouseEvent& event, double localX, double localY) override;

private:
    void afterConstruction() override;
    void build(const Ref<clips::Bitmap>& pixels);
    Ref<GlimImage> addLayer(const Ref<GlimTexture>& texture);
    Ref<GlimTexture> createGlowImageTexture(const Ref<clips::Bitmap>& pixels, bool extraWidth) const;
    Ref<GlimTexture> createStrokeImageTexture(const Ref<clips::Bitmap>& pixels) const;
    Ref<GenericEaser> addPulse(const Ref<GenericEaser>& pulse);

    Ref<GlimTexture> _texture;
    NewGlowStyle _glowStyle;
    NewGlowAnimStyle _animStyle;
    bool _autoStart;
    int _textureScale;
    Loaded _loaded;
    bool _dimmed = false;
    Ref<GlimImage> _base;
    Ref<GlimImage> _glow;
    Ref<GlimImage> _rim;
    std::vector<Ref<GenericEaser>> _pulses;
};
