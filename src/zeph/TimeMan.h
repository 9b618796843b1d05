// The one scheduler: frame listeners and timed calls on two clocks.
#pragma once

#include "base/EventDispatcher.h"
#include "zeph/events/UpdateEvent.h"

// Takes no argument, or the clock's UpdateEvent.
using FrameListener = Callback<UpdateEvent&>;

// The game clock advances by one ideal frame at every update and stands still while paused, so a slow machine plays
// slower and never skips. The realtime clock advances by the measured time and never stops.
//
// Calls and frame listeners keep their owner alive until they have run or are removed. One that throws is logged and
// dropped, and the update goes on.
namespace TimeMan {

// Sent by clearAllCalls, so that what outlives a hole can schedule itself again.
inline constexpr const char* CLEAR = "clear";

void init(int frameRate = 60);
bool isInitialized();
void setFrameRate(int frameRate);

// One frame: deferred calls, then each clock's event, listeners and timed calls, the realtime clock first.
void frameUpdate();

int idealFPS();
double realFPS();
// All in seconds.
double frameTime();
double actualFrameTime();
double getCurrTime();
double actualCurrTime();

// Told once a second how many frames that second had.
void setFPSDisplay(const Callback<int>& display);

void pause();
void unpause();
bool isPaused();

// Replaces the pending call of the same callback on that clock; a negative delay only cancels it. A repeat count of
// 0 or less repeats until cancelled. Calls due at the same time run in the order in which they were scheduled.
void callAfter(const Callback<>& callback, double timeInSeconds, int repeatCount = 1, bool realtime = false);
void cancelCall(const Callback<>& callback, bool realtime = false);
bool callIsScheduled(const Callback<>& callback, bool realtime = false);

// Once, as callAfter, but not dropped by clearAllCalls: a clearing schedules it again in full. For what outlives a hole
// and must come, as the end of a button's rest after a tap, without which the button would stay deaf for good.
void callAfterThroughClear(const Callback<>& callback, double timeInSeconds, bool realtime = false);

// Runs at the start of the third update from now (the second, from inside a deferred call), even while paused.
void callAfterNextFrame(const Callback<>& callback);
// Runs at the start of the second update after the next unpause.
void callOnResume(const Callback<>& callback);
void removeCallOnResume(const Callback<>& callback);

// A listener added during its clock's pass is first called in the next update; one removed is not called again. The
// listening lasts until the handle ends it or stopFrameListen removes it, and keeps the owner alive until then: an
// object that holds the handle to its own listener resets it to stop.
Subscription frameListen(const FrameListener& listener, bool realtime = false);
void stopFrameListen(const FrameListener& listener, bool realtime = false);

// For the two update events and CLEAR, until the handle ends it. Unlike frame listeners, these keep nobody alive.
Subscription addEventListener(std::string_view type, const Listener& listener, int priority = 0);
bool hasEventListener(std::string_view type);

// Drops the timed calls (a repeating one that is running too) and the resume calls, then sends CLEAR.
void clearAllCalls(bool includeRealtime = true);
// While CLEAR is sent: what starts a tween then sees it dropped with the listeners, which a hole's end clears next.
bool isClearing();
// Drops the frame listeners and every event listener.
void clearAllListeners(bool includeRealtime = true);

// On the platform clock, when the scheduler next needs an update, for a loop that sleeps in the background: at once
// while deferred calls wait or the game clock runs, else when the realtime clock's first timed call falls due;
// INFINITY for never. Realtime frame listeners are no reason to wake: they take the time measured at the next update.
double nextDueMilliseconds();

// Timed calls and frame listeners of both clocks; for leak tests.
int pendingCount();
// Their owners, null for those that have none.
std::vector<const RefCounted*> pendingOwners();

} // namespace TimeMan
