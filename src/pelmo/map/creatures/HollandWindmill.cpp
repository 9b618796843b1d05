/*
 * Swaps a still mill for one of three turning clips, over and over. start() books the first turn,
 * and each finished turn books the next, until cleanup() cancels the pending call.
 */
#include "pelmo/map/creatures/HollandWindmill.h"

#include "base/Log.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"

HollandWindmill::HollandWindmill(MapAnimationGroup& group)
    : _group(&group) {
    setName("inst_windmillStill");
    if (const AnimationFrameInfo* place = group.getMatrixForIndex(name()))
        applyMatrix2D(*place);
    else
        Log::warning("Could not find element info for name " + name());
    _still = addAnimation(group.getAutoAnimation("ma_windmillStill"));
}

void HollandWindmill::start() {
    MapAnimation::start();
    // During a turn nothing is booked, since finishAnimation will do so itself.
    if (!turning()) TimeMan::callAfter({this, &HollandWindmill::checkForAction}, FIRST_WAIT);
}

void HollandWindmill::checkForAction() {
    const std::string clip = "ma_windmillAnim" + std::to_string(RollDieMinMax(1, 3));
    _still->setVisible(false);
    _turn = addAnimation(_group->getAutoAnimation(clip));
    _turn->SetOnComplete({this, &HollandWindmill::finishAnimation});
    _turn->Play();
}

void HollandWindmill::finishAnimation() {
    _still->setVisible(true);
    if (const auto turn = std::exchange(_turn, {})) {
        // Removal only forgets the turn, so it has to be cleaned up by hand here; otherwise no
        // later cleanup would reach it.
        removeAnimation(turn);
        turn->Cleanup();
    }
    TimeMan::callAfter({this, &HollandWindmill::checkForAction}, REST);
}

void HollandWindmill::cleanup() {
    // A call left pending would go on to use the still picture and add a new turn after the
    // cleanup.
    TimeMan::cancelCall({this, &HollandWindmill::checkForAction});
    _turn.reset();
    MapAnimation::cleanup();
}
