// The placards' stock animations.
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/PlacardImages.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using Element = Ref<GlimElement>;

// Animates placards by starting one tween at once and booking the later stages with
// TimeMan::callAfter, so every function returns before its animation has run. Delays count from
// the call, not from the end of the stage before, so the times in a function have to be read
// together. The closures hold a Ref, which keeps the element alive until its last stage. Only
// runStarPlacardAnimation() puts its elements on the effects layer; the other motions expect the
// caller to have done so.
constexpr double CENTER_X = AppBase::ScreenWidth / 2.0;
constexpr double CENTER_Y = AppBase::ScreenHeight / 2.0;
constexpr double POP_TIME = 0.2;
// A star's placard: how far above the middle it pops in, and how far it rises from there.
constexpr double FLY_UP_LIFT = 20;
constexpr double FLY_UP_RISE = 180;
// Kept from a box that it stands beside.
constexpr double CLEARANCE = 12;

// The pictures of a placard, in its own units.
Rect picturesOf(const Element& placard) {
    // Measured in the placard's own space, so a centred picture has a negative x and y. For a
    // group only the direct children that are images count, and with none of them the box stays
    // empty.
    if (const auto image = placard.as<GlimImage>()) return image->getBounds(placard);
    Rect box;
    if (const auto group = placard.as<GlimElementContainer>()) {
        for (const auto& child : group->children()) {
            if (const auto image = child.as<GlimImage>()) box = box.united(image->getBounds(placard));
        }
    }
    return box;
}

// Returns the easer so that a caller can add more properties, such as alpha or x, to the same run.
Ref<GenericEaser> scale(const Element& element, double from, double to, double time, IEaser easer = {}) {
    return GenericEaser::ease(element, time, easer)->addProp("scaleX", from, to)->addProp("scaleY", from, to);
}

Ref<GenericEaser> popIn(const Element& element, double time = POP_TIME) {
    return scale(element, 0, 1, time)->addProp("alpha", 0, 1);
}

// Scales and times pair up by index, so both lists need the same length. scaleY joins the easer of
// scaleX and takes its times from there.
void stepScale(const Element& element, const std::vector<double>& scales, const std::vector<double>& times,
               IEaser easer = {}) {
    GenericEaser::stepProp(element, "scaleX", scales, times, easer)->addStepProp("scaleY", scales);
}

void fadeAwayAfter(const Element& element, double delay, double time) {
    TimeMan::callAfter([element, time] { GenericEaser::fadeOut(element, time, {}, true); }, delay);
}

// The start height is read when the delay is over, so the rise goes on from wherever an earlier
// tween has left the element.
void riseAfter(const Element& element, double delay, double distance, double time) {
    TimeMan::callAfter([=] { GenericEaser::ease(element, time)->addProp("y", element->y(), element->y() - distance); },
                       delay);
}

void landStar(const Element& star, const Callback<>& callback) {
    // The four swings take 0.2 seconds in all. The callback then comes 0.25 seconds into the
    // bounce, shortly before the bounce ends and removes the star.
    GenericEaser::stepProp(star, "rotation", {25, -15, 10, 0}, {0.07, 0.05, 0.04, 0.04}, {}, [star, callback] {
        GenericEaser::scaleBounce(star, 1.5, 0.3, [star] { star->removeFromParent(); });
        // In a closure of its own, so that a second star never replaces the first one's call.
        TimeMan::callAfter([callback] { callback(); }, 0.25);
    });
}

// Along a cubic Bézier curve whose two control points coincide.
void flyStar(const Element& star, Point target, const Callback<>& callback) {
    const Point start = star->position();
    // Halfway across and 50 units above the target, so the star comes down onto it.
    const Point control{(start.x + target.x) / 2, target.y - 50};
    const auto place = [=](double t) {
        const double rest = 1 - t;
        // With both control points the same, the two middle terms of the curve add up to 3 * rest
        // * t. At t = 0.5 the weights are 0.125, 0.75 and 0.125, which sum to 1.
        const auto along = [&](double from, double via, double to) {
            return rest * rest * rest * from + 3 * rest * t * via + t * t * t * to;
        };
        star->setPosition(along(start.x, control.x, target.x), along(start.y, control.y, target.y));
    };
    // The two steps last 0.5 seconds together, as long as the flight, so the star lands at about a
    // third of its size.
    stepScale(star, {5.0 / 6, 0.33}, {0.25, 0.25}, GenericEaser::POWERIN);
    GenericEaser::ease(star, 0.5, {}, [=] { landStar(star, callback); })->addProp(place, 0, 1);
}

} // namespace

void PlacardImages::flyInFloatUpFadeOut(const Element& placard, double offsetX) {
    popIn(placard)->addProp("x", placard->x(), CENTER_X + offsetX)->addProp("y", placard->y(), CENTER_Y);
    // Rises from 0.2 to 0.7 seconds, and the fade below runs from 0.4 to 0.7, so both end
    // together.
    TimeMan::callAfter([placard] { GenericEaser::ease(placard, 0.5)->addProp("y", CENTER_Y, CENTER_Y - 80); },
                       POP_TIME);
    fadeAwayAfter(placard, POP_TIME + 0.2, 0.3);
}

// With the default delay the placard stands still for 0.3 seconds. A delay under 0.5 would start
// the second alpha tween while the first is still running.
void PlacardImages::fadeInFlyOut(const Element& placard, double delay) {
    GenericEaser::ease(placard, 0.5)->addProp("alpha", 0, 1);
    TimeMan::callAfter([placard] { scale(placard, 1, 0, 0.6)->addProp("alpha", 1, 0); }, delay);
}

void PlacardImages::flyInFadeOut(const Element& placard, double delay) {
    popIn(placard, 0.6);
    fadeAwayAfter(placard, delay, 0.2);
}

void PlacardImages::slideInOut(const Ref<GlimImage>& placard, double slideInTime, double delay) {
    const double width = placard->texture()->width();
    scale(placard, 0, 0.75, slideInTime, GenericEaser::DEACCEL);
    GenericEaser::ease(placard, slideInTime, GenericEaser::ACCELDEACCEL)
        ->addProp("x", AppBase::VisibleOffset - width, CENTER_X);
    // Position and scale are read when the slide out begins, so it starts smoothly even from an
    // unfinished slide in. The move takes one second whatever `slideInTime` is, and its end
    // removes the placard.
    const auto slideOut = [=] {
        scale(placard, placard->scaleX(), 0, slideInTime, GenericEaser::ACCEL);
        GenericEaser::ease(placard, 1, GenericEaser::ACCELDEACCEL, {}, true)
            ->addProp("x", placard->x(), AppBase::VisibleOffset + AppBase::VisibleWidth + width);
    };
    TimeMan::callAfter(slideOut, delay);
}

void PlacardImages::bounceInFadeOut(const Element& placard, double delay) {
    placard->setPosition(CENTER_X, CENTER_Y);
    placard->setScale(0);
    stepScale(placard, {1.8, 0.8, 1.1, 1}, {0.14, 0.1, 0.08, 0.08});
    fadeAwayAfter(placard, delay, 0.2);
}

void PlacardImages::showFlyUpFade(const Element& placard, double raise, double offsetX) {
    // The pop ends at 0.2 seconds and the rise starts at 0.7. The fade runs from 1.1 to 1.4, while
    // the placard is still rising.
    constexpr double RISE_START = POP_TIME + 0.5;
    popIn(placard)
        ->addProp("x", placard->x(), CENTER_X + offsetX)
        ->addProp("y", placard->y(), CENTER_Y - raise - FLY_UP_LIFT);
    riseAfter(placard, RISE_START, FLY_UP_RISE, 1);
    fadeAwayAfter(placard, RISE_START + 0.4, 0.3);
}

void PlacardImages::runStarPlacardAnimation(const Element& placard, const Element& star, int targetX, int targetY,
                                            const Callback<>& callback, double raise, const Rect& clear) {
    double offsetX = 0;
    if (placard && !clear.isEmpty()) {
        const Rect own = picturesOf(placard);
        // Its top at the end of its rise, when it has all but faded.
        const double top = CENTER_Y - raise - FLY_UP_LIFT - FLY_UP_RISE + own.y;
        const double beside = clear.right() + CLEARANCE;
        // Moves the placard only if it would reach the box both in height and sideways, and only
        // to the right. With own.x at -150 and the box ending 100 left of the middle, `beside` is
        // 88 left of the middle and offsetX becomes 62.
        if (top < clear.bottom() && CENTER_X + own.x < beside) offsetX = beside - (CENTER_X + own.x);
    }
    star->setPosition(CENTER_X + offsetX, CENTER_Y - raise - 40);
    // Keeps the star unseen on the layer until its pop starts.
    star->setAlpha(0);
    addToEffectsLayer(star);
    if (placard) {
        placard->setPosition(CENTER_X + offsetX, CENTER_Y - raise);
        addToEffectsLayer(placard);
        showFlyUpFade(placard, raise, offsetX);
    }
    const Point target{static_cast<double>(targetX), static_cast<double>(targetY)};
    // The pop runs from 0.3 to 0.5 seconds and must be over when the flight starts, since both
    // drive the scale. The star lands at 1.0, and the callback follows at about 1.45.
    TimeMan::callAfter([star] { popIn(star); }, 0.3);
    TimeMan::callAfter([star, target, callback = callback.retained()] { flyStar(star, target, callback); }, 0.5);
}
