/*
 * Alternates between a still picture of the window and an opening animation, with one of the two
 * visible at a time. Starting schedules the first opening; opening swaps the clips and plays; the
 * end of the clip swaps them back and schedules the next, so the cycle keeps itself going. A tap
 * enters the same cycle by opening directly, and a flag shared by these steps makes taps during an
 * opening count for nothing.
 */
#include "pelmo/map/creatures/SkeetersCoop.h"

#include "glimmet/elements/GlimTarget.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"

namespace {

// A finger is wider than the window, so the whole front of the coop around it takes the tap.
constexpr double TAP_SIZE = 44;

} // namespace

SkeetersCoop::SkeetersCoop(MapAnimationGroup& group) {
    setName("inst_coopWindow");
    _window = addAnimation(group.getAutoAnimation("ma_skeeters_coopWindowAnim"));
    _window->setVisible(false);
    _still = addAnimation(group.getAutoAnimation("ma_skeeters_coopWindowStill"));
    group.setElementMatrix(_still, "inst_coopWindowStill");
    group.setElementMatrix(_window, "inst_coopWindowAnim");
    // The place is read after the group has set the matrices, since it comes from the still's
    // matrix.
    const Point window = _still->mPosition();
    // The target's position is its top left corner, so half its size, 22, is taken off to centre
    // it on the window.
    addChild(make<GlimTarget>(TAP_SIZE, TAP_SIZE))->setPosition(window.x - TAP_SIZE / 2, window.y - TAP_SIZE / 2);
    _taps = addEventListener(Util::TouchClickEvent, {this, &SkeetersCoop::onTap});
}

void SkeetersCoop::start() {
    // Until this is set taps are ignored, though the listener exists from construction.
    _playing = true;
    setInteractive(true);
    scheduleCheck();
}

void SkeetersCoop::scheduleCheck() {
    TimeMan::callAfter({this, &SkeetersCoop::open}, RollDieMinMax(MIN_WAIT, MAX_WAIT));
}

void SkeetersCoop::open() {
    if (!_still || !_window) return;
    _animating = true;
    _still->setVisible(false);
    _window->setVisible(true);
    // The clip is rewound because it stands at its end after an earlier opening.
    _window->Reset();
    _window->SetOnComplete({this, &SkeetersCoop::finishOpening});
    _window->Play();
}

void SkeetersCoop::finishOpening() {
    _animating = false;
    if (!_still || !_window) return;
    _still->setVisible(true);
    _window->setVisible(false);
    scheduleCheck();
}

void SkeetersCoop::onTap() {
    if (!_playing || _animating) return;
    open();
}

void SkeetersCoop::cleanup() {
    _taps.reset();
    // Cancels the pending opening. The clips are dropped below as well, and both open and
    // finishOpening return early once they are gone.
    TimeMan::cancelCall({this, &SkeetersCoop::open});
    _animating = false;
    _still.reset();
    _window.reset();
    MapAnimation::cleanup();
}
