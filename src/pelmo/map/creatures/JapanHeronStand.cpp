/*
 * Runs two loops side by side, one for looking about and one for rings on the water. Each waits
 * for a random time, plays its clip and books its next wait when the clip ends. The constructor
 * starts both, and cleanup() cancels whichever calls are pending.
 */
#include "pelmo/map/creatures/JapanHeronStand.h"

#include "base/Log.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"

JapanHeronStand::JapanHeronStand(int version, MapAnimationGroup& group) {
    setName("inst_heronStand" + std::to_string(version));
    // The rings spread beneath the bird.
    _ripple = addAnimation(group.getAutoAnimation("ma_japan_heronRipple"));
    _ripple->setVisible(false);
    // If the place is unknown, the element keeps its own transform and a warning is logged.
    place(_ripple, "inst_heronRipple" + std::to_string(version), group);
    _look = addAnimation(group.getAutoAnimation("ma_japan_heronLook"));
    place(_look, "inst_heronLook" + std::to_string(version), group);
    scheduleCheck();
    scheduleRipple();
}

bool JapanHeronStand::looking() const {
    return _look && _look->isPlaying();
}

// Visibility stands for the whole ripple: ripple() shows the rings and rippleStop() hides them.
bool JapanHeronStand::rippling() const {
    return _ripple && _ripple->visible();
}

void JapanHeronStand::place(const Ref<GlimElement>& element, const std::string& place, MapAnimationGroup& group) const {
    if (const AnimationFrameInfo* matrix = group.getMatrixForIndex(place))
        element->applyMatrix2D(*matrix);
    else
        Log::warning("Could not find element info for name " + place);
}

void JapanHeronStand::scheduleCheck() {
    TimeMan::callAfter({this, &JapanHeronStand::checkForAction}, RollDieMinMax(2, 10));
}

void JapanHeronStand::checkForAction() {
    // Rolls of 1 to 4 out of ten lead to a look; the other six only book another wait.
    if (RollDieMinMax(1, 10) < 5) return look();
    scheduleCheck();
}

void JapanHeronStand::look() {
    _look->Reset();
    // The next check is booked only when the look ends, so the two cannot overlap.
    _look->SetOnComplete({this, &JapanHeronStand::scheduleCheck});
    _look->Play();
}

void JapanHeronStand::scheduleRipple() {
    TimeMan::callAfter({this, &JapanHeronStand::ripple}, RollDieMinMax(1, 3));
}

void JapanHeronStand::ripple() {
    _ripple->Reset();
    _ripple->setVisible(true);
    _ripple->SetOnComplete({this, &JapanHeronStand::rippleStop});
    _ripple->Play();
}

void JapanHeronStand::rippleStop() {
    _ripple->setVisible(false);
    scheduleRipple();
}

void JapanHeronStand::cleanup() {
    // Cancelled before the references go, since look() and ripple() use them without a null check.
    // The base still holds both animations and cleans them up.
    TimeMan::cancelCall({this, &JapanHeronStand::checkForAction});
    TimeMan::cancelCall({this, &JapanHeronStand::ripple});
    _look.reset();
    _ripple.reset();
    MapAnimation::cleanup();
}
