/*
 * Shows a test clip for a map type and flips it between playing and paused at random intervals.
 * Starting schedules the first flip, and each flip schedules the next, so the chain runs until
 * cleanup cancels the pending call.
 */
#include "pelmo/map/creatures/TestMapAnimation.h"

#include "pelmo/effects/animation/TestAnimation.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"

namespace {

// Seconds.
constexpr double MIN_WAIT = 1;
constexpr double MAX_WAIT = 3;

} // namespace

TestMapAnimation::TestMapAnimation(const std::string& mapType)
    : _clip(addAnimation(make<TestAnimation>(mapType))) {}

void TestMapAnimation::start() {
    MapAnimation::start();
    scheduleToggle();
}

void TestMapAnimation::cleanup() {
    TimeMan::cancelCall({this, &TestMapAnimation::toggle});
    MapAnimation::cleanup();
}

void TestMapAnimation::scheduleToggle() {
    // The wait lies between the two bounds: a draw of 0.5 gives 2 seconds.
    TimeMan::callAfter({this, &TestMapAnimation::toggle},
                       MIN_WAIT + platform::Random::nextForScenery() * (MAX_WAIT - MIN_WAIT));
}

void TestMapAnimation::toggle() {
    if (_clip->isPlaying()) {
        _clip->Pause();
    } else {
        _clip->Play();
    }
    scheduleToggle();
}
