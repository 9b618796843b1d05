// The count-down that changes course while the map is held past one of its ends.
#include "pelmo/map/ChangeCourseTimer.h"

#include "base/Numbers.h"
#include "pelmo/map/NewMapManager.h"
#include "zeph/TimeMan.h"

namespace {

// Long enough for a mere fling to have sprung back.
constexpr double ARMING_TIME = 0.33;
constexpr double TICK_TIME = 0.125;
constexpr int TICKS_PER_SECOND_OF_DELAY = 6;

} // namespace

void ChangeCourseTimer::startTimer() {
    if (isRunning() || !_enabled) return;
    // Set before the arming delay, so that the timer already counts as running and a second start
    // is ignored. A delay of 3 gives 19: the first tick comes at once after arming, and the 19th,
    // 18 waits or 2.25 seconds later, changes course.
    _counter = toInt(_delayTimeSec * TICKS_PER_SECOND_OF_DELAY + 1);
    TimeMan::callAfter({this, &ChangeCourseTimer::startTransition}, ARMING_TIME);
}

void ChangeCourseTimer::stopTimer() {
    if (!isRunning()) return;
    TimeMan::cancelCall({this, &ChangeCourseTimer::startTransition});
    TimeMan::cancelCall({this, &ChangeCourseTimer::tick});
    _counter = 0;
    // Stopped while still arming, it has no overlay to destroy.
    if (std::exchange(_transitionOpen, false)) NewMapManager::instance()->destroyBlurOverlay();
}

void ChangeCourseTimer::startTransition() {
    const auto screen = NewMapManager::instance();
    if (!screen->currentMap()) return;
    _transitionOpen = true;
    screen->createBlurOverlay(_courseDelta);
    screen->showCourseTransitionSign();
    tick();
}

void ChangeCourseTimer::tick() {
    const auto screen = NewMapManager::instance();
    if (--_counter <= 0) {
        // The overlay stays up for the course change; with the counter at 0, stopTimer no longer
        // removes it.
        _transitionOpen = false;
        return screen->goToNextCourse(_courseDelta);
    }
    // Every second tick: from 19, first at 17, then at 15.
    if (_counter % 2 == 1) screen->updateCourseTransitionText();
    TimeMan::callAfter({this, &ChangeCourseTimer::tick}, TICK_TIME);
}
