/*
 * Runs the bulbs of a marquee: each is a movie in its own container, moved between frames by timed
 * calls. After a delay the chosen style is started, and with it a loop of random sparks.
 * Sequences, sparks and flashes keep going by booking their own next step, so they last until that
 * call is cancelled or they find nothing to light. cleanup cancels the steps before it lets go of
 * the bulbs.
 */
#include "pelmo/ui/widgets/NewLightGroup.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/effects/Particles.h"
#include "platform/Random.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

using platform::Random::next;

constexpr int FIRST_CLIP_FRAME = 2;
constexpr int LAST_CLIP_FRAME = 80;
constexpr double FRAME_RATE = 30;
constexpr double QUICK_FLASH_SECONDS = 0.15;

void callAfterRealtime(const Callback<>& callback, double seconds) {
    // Calls booked here are cancelled with the same closing `true`; the steady flashing books and
    // cancels without it.
    TimeMan::callAfter(callback, seconds, 1, true);
}

template <class Action>
void forEachBulb(const NewLightGroup::Bulbs& containers, Action action) {
    for (const auto& container : containers) {
        // Empty places in a set are passed over. The bulb is the container's first child; sparks
        // are added after it.
        if (!container || container->numChildren() == 0) continue;
        if (const auto bulb = container->getChildAt(0).as<GlimMovie>()) action(*bulb);
    }
}

} // namespace

Ref<GlimMovie> NewLightGroup::createBulbMovie() {
    struct Shared {
        WeakRef<GlimMovieDef> pictures;
    };
    // All bulbs share one set of pictures, held weakly here: it goes when its last user does, and
    // the next bulb makes it anew.
    auto pictures = immortal<Shared>().pictures.lock();
    if (!pictures) {
        pictures = GlimUtils::clipToGlimMovieDef(clips::Library::create("link_bulbGlow"), FIRST_CLIP_FRAME,
                                                 LAST_CLIP_FRAME, FRAME_RATE, 1, 1, true);
        immortal<Shared>().pictures = pictures;
    }
    return make<GlimMovie>(pictures, true, true);
}

NewLightGroup::NewLightGroup(int style)
    : animationStyle(style) {}

Ref<GlimElementContainer> NewLightGroup::addBulbMovie() {
    auto container = make<GlimElementContainer>();
    // A bulb's halo must not take the taps of a button beneath it.
    container->setInteractive(false);
    // The marquee runs for as long as its dialog stands: ambient motion.
    container->setAmbient(true);
    // The group keeps the movie, while the container goes to the caller to be placed.
    _bulbs.push_back(container->addChild(createBulbMovie()));
    _bulbs.back()->gotoAndStop(BULB_OFF);
    return container;
}

void NewLightGroup::addMarqueeSet(Bulbs bulbSet) {
    _marqueeSets.push_back(std::move(bulbSet));
}

void NewLightGroup::startBulbAnimations() {
    // The style is read when the delay is over, so it can still be changed until then.
    callAfterRealtime({this, &NewLightGroup::runStyle}, animationDelay);
}

void NewLightGroup::runStyle() {
    constexpr int REPEATS = 3;
    switch (animationStyle) {
    case BULB_ANIMATION_ALTERNATE: alternateLights(); break;
    case BULB_ANIMATION_SYNC: syncLights(); break;
    case BULB_ANIMATION_SEQUENCE: startLightSequence(); break;
    case BULB_ANIMATION_OFF: allLightsOff(); break;
    case BULB_ANIMATION_ON: allLightsOn(); break;
    case BULB_ANIMATION_FLASH_THEN_ALTERNATE: quickFlashLights(REPEATS, {this, &NewLightGroup::alternateLights}); break;
    case BULB_ANIMATION_FLASH_THEN_ON: quickFlashLights(REPEATS, {this, &NewLightGroup::allLightsOn}); break;
    case BULB_ANIMATION_FLASH_THEN_OFF: quickFlashLights(REPEATS, {this, &NewLightGroup::allLightsOff}); break;
    case BULB_ANIMATION_MARQUEE: startMarqueeSequence(); break;
    }
    // Sparks are tried whatever the style, even with the lights off.
    attemptSpark();
}

void NewLightGroup::attemptSpark() {
    // Returning here books no further try, so the loop ends.
    if (_bulbs.empty() || !Particles::BulbSparksConfig) return;
    const auto count = static_cast<double>(_bulbs.size());
    // The chance grows with the bulbs, within limits: 2% for one, 30% for 30, and 95% for 100.
    if (next() < std::clamp(count * 0.01, 0.02, 0.95)) {
        // Taking off a half keeps the index in range even for a draw of 1: with 10 bulbs the
        // product is at most 9.5, which gives 9.
        if (const auto container = _bulbs[floorToInt(next() * (count - 0.5))]->parent()) {
            if (!_sparks) _sparks = make<GlimEmitter>(Particles::BulbSparksConfig);
            // One emitter serves the whole group and is moved to the bulb that sparks.
            container->addChild(_sparks)->setPosition(bulbMovieOffset());
            _sparks->start(0.5 + next());
        }
    }
    // The next try comes 1 to 4 seconds later, whether or not this one sparked.
    callAfterRealtime({this, &NewLightGroup::attemptSpark}, 1 + 3 * next());
}

void NewLightGroup::setLightsToFrame(int frame) {
    for (const auto& bulb : _bulbs) bulb->gotoAndStop(frame);
}

void NewLightGroup::alternateLights() {
    // Neighbours play the same loop from different frames, which keeps them out of step.
    for (size_t index = 0; index < _bulbs.size(); ++index)
        _bulbs[index]->gotoAndPlay(index % 2 ? BULB_OFF : BULB_START);
}

void NewLightGroup::syncLights() {
    for (const auto& bulb : _bulbs) bulb->gotoAndPlay(BULB_START);
}

void NewLightGroup::startLightSequence() {
    const int count = static_cast<int>(_bulbs.size());
    if (count == 0) return;
    // A negative index means that no bulb has been lit yet. With 3 bulbs the index goes 0, 1, 2
    // and back to 0, and the bulb before is put out each time.
    if (_sequenceIndex >= 0) _bulbs[_sequenceIndex % count]->gotoAndStop(BULB_OFF);
    _sequenceIndex = (_sequenceIndex + 1) % count;
    _bulbs[_sequenceIndex]->gotoAndPlay(BULB_START);
    callAfterRealtime({this, &NewLightGroup::startLightSequence}, sequenceSpeed);
}

void NewLightGroup::stopLightSequence() {
    TimeMan::cancelCall({this, &NewLightGroup::startLightSequence}, true);
}

void NewLightGroup::startMarqueeSequence() {
    const int count = static_cast<int>(_marqueeSets.size());
    if (count == 0) return;
    if (_sequenceIndex >= 0) {
        // The index is shared with startLightSequence, which may have left one beyond the number
        // of sets; the remainder brings it into range.
        forEachBulb(_marqueeSets[_sequenceIndex % count], [](GlimMovie& bulb) { bulb.gotoAndStop(BULB_OFF); });
    }
    _sequenceIndex = (_sequenceIndex + 1) % count;
    forEachBulb(_marqueeSets[_sequenceIndex], [](GlimMovie& bulb) { bulb.gotoAndPlay(BULB_ON); });
    callAfterRealtime({this, &NewLightGroup::startMarqueeSequence}, sequenceSpeed);
}

void NewLightGroup::stopMarqueeSequence() {
    TimeMan::cancelCall({this, &NewLightGroup::startMarqueeSequence}, true);
}

void NewLightGroup::quickFlashLights(int repeats, const Callback<>& onComplete) {
    allLightsOn();
    // For 3 repeats there are 5 steps: off, on, off, on, off. They run from 0.45 to 1.05 seconds,
    // and the completions follow at 1.5, after a dark pause.
    _quickFlashSteps = 2 * repeats - 1;
    if (onComplete) _quickFlashCompletions.push_back(onComplete);
    callAfterRealtime({this, &NewLightGroup::stepQuickFlash}, 3 * QUICK_FLASH_SECONDS);
    callAfterRealtime({this, &NewLightGroup::finishQuickFlash}, 2 * QUICK_FLASH_SECONDS * (repeats + 2));
}

void NewLightGroup::stepQuickFlash() {
    // Odd counts are dark. The count falls to 1 for the last step, so the flash ends with the
    // lights off.
    setLightsToFrame(_quickFlashSteps % 2 ? BULB_OFF : BULB_ON);
    if (--_quickFlashSteps > 0) callAfterRealtime({this, &NewLightGroup::stepQuickFlash}, QUICK_FLASH_SECONDS);
}

void NewLightGroup::finishQuickFlash() {
    // The list is emptied first, so a completion that starts another flash adds to a new list.
    for (const auto& completion : std::exchange(_quickFlashCompletions, {})) completion();
}

void NewLightGroup::startFlashingLights(double flashingOnInterval, double flashingOffInterval) {
    // While the lights flash, a second start is ignored, along with its intervals.
    if (std::exchange(_flashing, true)) return;
    _flashOnSeconds = flashingOnInterval;
    _flashOffSeconds = flashingOffInterval;
    flashOn();
}

void NewLightGroup::flashOn() {
    allLightsOn();
    // flashOn and flashOff book each other in turn, so one of the two is pending until
    // stopFlashingLights cancels it.
    TimeMan::callAfter({this, &NewLightGroup::flashOff}, _flashOnSeconds);
}

void NewLightGroup::flashOff() {
    allLightsOff();
    TimeMan::callAfter({this, &NewLightGroup::flashOn}, _flashOffSeconds);
}

void NewLightGroup::stopFlashingLights() {
    // Keeps the group alive to the end of the method, should the cancelled calls have held the
    // last reference to it.
    const Ref<NewLightGroup> self = this;
    allLightsOff();
    TimeMan::cancelCall({this, &NewLightGroup::flashOn});
    TimeMan::cancelCall({this, &NewLightGroup::flashOff});
    _flashing = false;
}

void NewLightGroup::cleanup() {
    const Ref<NewLightGroup> self = this;
    for (const auto step : {&NewLightGroup::runStyle, &NewLightGroup::attemptSpark, &NewLightGroup::stepQuickFlash,
                            &NewLightGroup::finishQuickFlash}) {
        TimeMan::cancelCall({this, step}, true);
    }
    stopLightSequence();
    stopMarqueeSequence();
    // Puts the bulbs out, so it has to come before the list of them is emptied.
    stopFlashingLights();
    _quickFlashCompletions.clear();
    _marqueeSets.clear();
    // Takes the movies out of their containers; the containers stay with whoever placed them.
    for (const auto& bulb : std::exchange(_bulbs, {})) bulb->removeFromParent();
    if (const auto sparks = std::exchange(_sparks, {})) sparks->stop();
}
