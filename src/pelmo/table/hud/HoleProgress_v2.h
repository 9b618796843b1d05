// The banner that announces each stroke, and the end of the hole.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimRect;
class RayEffectAnimation;

// While one shows, nothing on the table takes taps.
class HoleProgress_v2 : public GlimElementContainer {
public:
    static constexpr double ENTER_TIME = 0.3;
    static constexpr double EXIT_TIME = 0.3;

    // For the board in play. `onComplete` runs when the banner has left, 2.6 s later.
    static Ref<HoleProgress_v2> show(const Callback<>& onComplete, const Callback<>& onShowComplete = {});
    // Without the animation neither callback runs.
    static void hide(bool animate = true, const Callback<>& onHideComplete = {});
    static bool isShowing();

    explicit HoleProgress_v2(const Callback<>& onComplete);
    ~HoleProgress_v2() override;

private:
    Ref<GlimImage> addSheen(const Ref<GlimImage>& mask, double width, double strength);
    Ref<GenericEaser> sweep(const Ref<GlimImage>& sheen, double seconds, const Callback<>& onDone);
    void rise(const Callback<>& onShowComplete);
    void onRest();
    void surge();
    void fadeRays();
    void leave(const Callback<>& onHideComplete);
    void stopMoving();
    void cleanup();

    Ref<GlimRect> _clickShield;
    Ref<RayEffectAnimation> _rayAnim;
    Ref<GlimImage> _strokeText;
    Ref<GlimImage> _strokeSheen;
    Ref<GlimImage> _strokeSheen2;
    WeakRef<GenericEaser> _inOutAnim;
    WeakRef<GenericEaser> _sheenAnim;
    WeakRef<GenericEaser> _sheenAnim2;
    Callback<> _onComplete;
};
