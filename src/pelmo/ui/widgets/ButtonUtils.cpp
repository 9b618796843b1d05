/*
 * Gives buttons their tap feedback, both engine elements and clips, and turns existing art into
 * buttons. Both pulseButton overloads lead to one template, which switches input off, ends a pulse
 * still running on that element, starts a new one and books the call that switches input on again.
 * The running pulses of both kinds share one process-wide list.
 */
#include "pelmo/ui/widgets/ButtonUtils.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "platform/clips/Sprite.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace ButtonUtils {
namespace {

constexpr double STEP_SECONDS = 0.1;
constexpr double DEAF_SECONDS = 0.2;

// The list does not keep a tween alive: an entry whose tween is gone is swept out at the next
// pulse of any button.
struct Pulse {
    WeakRef<GenericEaser> tween;
    Point restingScale;
};

// A button takes taps again before its pulse is over. The next pulse must start from the scale that the first one
// would have ended on, or quick taps would shrink the button for good.
template <class Element>
void settle(std::vector<Pulse>& running, const Ref<Element>& btn) {
    // After 0.2 s a button resting at 1 has just reached 0.95. Without the reset, a tap at that
    // moment would make 0.95 its new resting scale. Pulses of other buttons are left to run.
    std::erase_if(running, [&](const Pulse& pulse) {
        if (!pulse.tween) return true;
        if (pulse.tween->object().get() != btn.get()) return false;
        pulse.tween->terminate();
        btn->setScaleX(pulse.restingScale.x);
        btn->setScaleY(pulse.restingScale.y);
        return true;
    });
}

Ref<GenericEaserStepProp> step(const EaseTarget& btn, std::string_view property, const std::vector<double>& values,
                               const Callback<>& onComplete, bool normalEase) {
    // Each value gets one step of 0.1 s, so the length of the list sets the length of the motion.
    // The last argument asks for real time, hence the negation.
    auto tween = make<GenericEaserStepProp>(btn, property, values, std::vector(values.size(), STEP_SECONDS),
                                            GenericEaser::LINEAR, onComplete, false, !normalEase);
    tween->ActualTime = true;
    return tween;
}

std::vector<double> wobble(double scale) {
    return {1.1 * scale, 0.95 * scale, 1.025 * scale, 0.975 * scale, scale};
}

template <class Element>
void pulse(const Ref<Element>& btn, const Callback<>& onComplete, bool normalEase, bool disableOnClick) {
    if (!btn) return onComplete();
    SoundEffects::play(SoundEffects::Button);
    enableButton(btn, false);

    auto& running = immortal<std::vector<Pulse>>();
    // Must come before the scale is read, since it puts back the resting scale that the new pulse
    // starts from.
    settle(running, btn);
    const Point scale{btn->scaleX(), btn->scaleY()};
    running.push_back(
        {step(btn, "scaleX", wobble(scale.x), {}, normalEase)->addStepProp("scaleY", wobble(scale.y)), scale});

    // Holds the button, so it outlives its removal from the stage until this has run. Input
    // returns before the callback runs, so a callback that disables the button has the last word.
    const auto finish = [btn, disableOnClick, done = onComplete.retained()] {
        if (!disableOnClick) enableButton(btn, true);
        done();
    };
    // A hole that ends meanwhile clears the timed calls: this one comes all the same, or the button stays deaf.
    TimeMan::callAfterThroughClear(finish, DEAF_SECONDS, !normalEase);
}

} // namespace

void pulseButton(const Ref<GlimElement>& btn, const Callback<>& onComplete, bool normalEase, bool disableOnClick) {
    pulse(btn, onComplete, normalEase, disableOnClick);
}

void pulseButton(const Ref<clips::DisplayObject>& btn, const Callback<>& onComplete, bool normalEase,
                 bool disableOnClick) {
    pulse(btn, onComplete, normalEase, disableOnClick);
}

Ref<GenericEaser> jumpButton(const Ref<GlimElement>& btn, int version, const Callback<>& onComplete, bool normalEase) {
    if (!btn) {
        onComplete();
        return {};
    }
    // The hop ends at the height read here, so the button should be at rest when it starts. From y
    // = 100, version 1 goes to 95, 90 and back to 100. A version out of range takes the nearest
    // one: 7 acts as 2.
    const double y = btn->y();
    const std::vector<double> versions[] = {{y - 5, y - 10, y, y - 10, y}, {y - 5, y - 10, y}, {y - 10, y}};
    return step(btn, "y", versions[std::clamp(version, 0, 2)], onComplete, normalEase);
}

void enableButton(const Ref<GlimElement>& btn, bool on) {
    btn->setInteractive(on);
}

void enableButton(const Ref<clips::DisplayObject>& btn, bool on) {
    btn->setMouseEnabled(on);
    // A sprite's children can take the mouse on their own, so they are switched along with it.
    if (const auto sprite = btn.as<clips::Sprite>()) sprite->setMouseChildren(on);
}

Ref<Button> swapMCForButton(const Ref<clips::DisplayObject>& clip, const ButtonStyle& style, const std::string& label,
                            const TapCallback& onClick, const ButtonOptions& options, bool removeClip) {
    if (!clip) return {};
    auto button = make<Button>(style, label, onClick, options);
    const Point pivot{button->offsetX(), button->offsetY()};
    button->setName(clip->name());
    // A button is placed by its pivot, a clip by its origin, so the pivot is turned with the clip
    // and added. At scale 1, a clip at 100, 100 turned by 180 degrees with a pivot of 50, 20 puts
    // the button at 50, 80.
    button->setPosition(clip->position() + Matrix::rotation(toRadians(clip->rotation())).transform(pivot));
    button->setRotation(clip->rotation());
    button->setScale(clip->scaleX(), clip->scaleY());
    if (removeClip) clip->removeFromParent();
    return button;
}

Ref<ButtonBase> vaveImageToButton(const Ref<GlimImage>& image, const TapCallback& onClick) {
    // Parent and place are read first, because the button then takes the image over as its
    // background. The image must not be empty; one without a parent gives a button that is not
    // added anywhere.
    const Ref<GlimElementContainer> parent = image->parent();
    // Drops the fraction towards zero, so that 10.7 becomes 10 and -10.7 becomes -10.
    const Point corner{std::trunc(image->x()), std::trunc(image->y())};
    auto button = make<ButtonBase>(image, onClick);
    button->setName(button->background()->name());
    button->setPosition(corner + Point{button->offsetX(), button->offsetY()});
    if (parent) parent->addChild(button);
    return button;
}

} // namespace ButtonUtils
