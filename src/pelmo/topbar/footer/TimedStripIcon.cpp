// A footer icon that counts down.
#include "pelmo/topbar/footer/TimedStripIcon.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalizedStrings.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double RAY_TURN_SECONDS = 3;

} // namespace

TimedStripIcon::TimedStripIcon(Look look, const Callback<>& onClick, Clock clock)
    : StripIcon(std::move(look), onClick)
    , _clock(std::move(clock)) {}

TimedStripIcon::~TimedStripIcon() = default;

// Runs from afterConstruction, when the clock is already stored. Pedestal and rays are each put in
// at index 0, so the rays, added later, lie behind the pedestal, and both behind the picture.
void TimedStripIcon::generateComponents(const Ref<clips::MovieClip>& clip, const Value& layout) {
    StripIcon::generateComponents(clip, layout);
    if (const auto pedestal = liftPart(clip, "inst_pededstalEvent")) {
        addChildAt(pedestal, 0);
        // Adds to the distance that afterConstruction has already worked out from the icon's
        // bounds.
        _offset.y += layout["pedestal_offset_y"].asNumber();
    }
    _rayAnimation = liftPart(clip, "inst_anim");
    if (_rayAnimation) {
        // With both factors at one the rays add their light to what is behind them and cover
        // nothing.
        _rayAnimation->SourceBlend = _rayAnimation->DestinationBlend = BlendFactor::One;
        // The rays turn, and the fuse burns, for as long as the icon stands: ambient motion.
        _rayAnimation->setAmbient(true);
        addChildAt(_rayAnimation, 0);
    }
    const auto time = clip->field("inst_timerEvent");
    _timerText = addChild(GlimTextRendered::fromTextField(time));
    time->removeFromParent();
    if (const auto spark = clip->find("inst_spark")) {
        _fuseAnim = addChild(make<GlimMovie>(Textures::FuseLit));
        _fuseAnim->setPosition(spark->position());
        _fuseAnim->setInteractive(false);
        _fuseAnim->setAmbient(true);
        spark->removeFromParent();
    }
    // The fuse starts hidden and still, until startTimer lights it.
    stopTimer();
}

void TimedStripIcon::setTimeLeft(double seconds) {
    _timerText->setText(_clock.localized ? Util::getLocalizedTimeRemainingString(toInt(seconds))
                                         : Util::formatTimeRemaining(toInt(seconds), L["DAYS"]));
}

void TimedStripIcon::startTimer() {
    // The first tick comes a second later, so the text is set now.
    setTimeLeft(_clock.timeKeeper());
    TimeMan::callAfter({this, &TimedStripIcon::update}, 1, 0);
    if (!_fuseAnim) return;
    _fuseAnim->setVisible(true);
    _fuseAnim->play();
}

void TimedStripIcon::update() {
    // The time is asked for anew at each tick, not counted down, so late ticks add no error. At
    // zero the timer stops before the callback, which may therefore start it again.
    if (const double seconds = _clock.timeKeeper(); seconds > 0) return setTimeLeft(seconds);
    stopTimer();
    _clock.onTimeExpire();
}

void TimedStripIcon::stopTimer() {
    TimeMan::cancelCall({this, &TimedStripIcon::update});
    // Without this, coming back on stage would set the rays turning again.
    _shown.reset();
    stopTween(_rayTurn);
    if (!_fuseAnim) return;
    _fuseAnim->setVisible(false);
    _fuseAnim->stop();
}

// Only for a frame with rays.
void TimedStripIcon::animate() {
    stopTween(_rayTurn);
    const double from = _rayAnimation->rotation();
    const auto turn = GenericEaser::ease(_rayAnimation, RAY_TURN_SECONDS);
    turn->Repeat = true;
    // A full turn from the present angle, as 90 to 450, ends where it began, so the repeat shows
    // no jump.
    _rayTurn = turn->addProp("rotation", from, from + 360);
    // A tween ends off the stage, where the icon may still be waiting for another to leave its place.
    _shown = addEventListener(ADDED_TO_STAGE, {this, &TimedStripIcon::animate});
}

void TimedStripIcon::annoyPlayer(bool on) {
    StripIcon::annoyPlayer(on);
    // The base starts both timers, and the jiggle's is taken off again. The cast makes the target
    // the same StripIcon pointer with which the base registered the call.
    TimeMan::cancelCall({static_cast<StripIcon*>(this), &TimedStripIcon::jiggle});
}

void TimedStripIcon::slideOut(const Callback<>& onComplete) {
    // Stopped first, so that the time cannot run out while the icon is leaving.
    stopTimer();
    StripIcon::slideOut(onComplete);
}
