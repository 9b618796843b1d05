/*
 * Takes the time between frames off a hole's remaining seconds and calls back when none are left,
 * while it adds up the time played by two clocks. start listens for frames, and stopCounting
 * closes the totals and ends the listening. A pause leaves the listening on and only closes the
 * current stretch of server time.
 */
#include "pelmo/table/cards/TimerDisplay.h"

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "platform/Clock.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

double now() {
    return platform::Clock::milliseconds() / 1000;
}

} // namespace

TimerDisplay::TimerDisplay(const Callback<>& onTimeOut, int gameTime)
    : _onTimeOut(onTimeOut) {
    GAME_TIME = gameTime;
    reset();
}

void TimerDisplay::reset() {
    TotalRealTime = TotalCalTime = 0;
    _startTime = now();
    beginStretch();
    _secondsRemaining = TotalTime = GAME_TIME;
}

void TimerDisplay::start() {
    if (std::exchange(BetweenRounds, false)) return;
    Started = true;
    _startTime = now();
    beginStretch();
    _frames = TimeMan::frameListen({this, &TimerDisplay::onFrameUpdate});
}

void TimerDisplay::stop() {
    Started = false;
    stopCounting();
}

void TimerDisplay::pause() {
    // Only the outermost pause closes the stretch, and only the matching last unpause opens the
    // next.
    if (++PauseDepth == 1 && Started) countStretch();
}

void TimerDisplay::unpause() {
    if (PauseDepth > 0 && --PauseDepth == 0) beginStretch();
}

void TimerDisplay::addTime(int seconds) {
    if (_secondsRemaining <= 0) {
        // The time since it ran out is not taken off the new seconds.
        beginStretch();
        _frames = TimeMan::frameListen({this, &TimerDisplay::onFrameUpdate});
    }
    TotalTime += seconds;
    _secondsRemaining += seconds;
}

void TimerDisplay::onFrameUpdate() {
    const double time = now();
    // The frame time moves on even when the count is held, so a pause is not charged in one lump
    // at the first frame after it.
    const double elapsed = time - std::exchange(_lastFrameTime, time);
    if (Untimed || BetweenRounds || isPaused()) return;

    _secondsRemaining = std::max(_secondsRemaining - elapsed, 0.0);
    // At zero under a mega power-up the listening goes on, so the time-out comes on the first
    // counted frame after it ends.
    if (_secondsRemaining > 0 || MegaPowerup::isCurrentlyActive()) return;

    stopCounting();
    Console::info(
        fmt::format("Game Time / Real Time / Calendar Time: {}/{}/{}", TotalTime, TotalRealTime, TotalCalTime));
    _onTimeOut();
}

void TimerDisplay::beginStretch() {
    _lastFrameTime = now();
    _stretchStart = TolvanePelmo::ServerTime().currentTimeSeconds();
}

void TimerDisplay::countStretch() {
    const double time = TolvanePelmo::ServerTime().currentTimeSeconds();
    TotalCalTime += time - std::exchange(_stretchStart, time);
}

void TimerDisplay::stopCounting() {
    TotalRealTime = now() - _startTime;
    countStretch();
    _frames.reset();
}
