// The one scheduler: frame listeners and timed calls on two clocks.
#include "zeph/TimeMan.h"

#include "base/CallbackName.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/Clock.h"
#include "zeph/Timeline.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace {

using Calls = std::vector<Callback<>>;

// One instance serves all the functions of TimeMan, and they change its fields directly. A
// listener or timed call that calls back in therefore sees and alters the state of the update in
// progress.
struct Scheduler {
    // Empty until init.
    Ref<EventDispatcher> dispatcher;
    Timeline game{UpdateEvent::UPDATE};
    Timeline realtime{UpdateEvent::REAL_UPDATE};
    bool paused = false;

    int idealFPS = 0;
    double frameTime = 0;
    double actualFrameTime = 0;
    double realFPS = 0;
    double lastFrameMilliseconds = 0;

    Callback<int> fpsDisplay;
    int frameCounter = 0;
    double timeCounter = 0;

    Calls resumeCalls;
    // At each update the waiting calls move one list nearer to running: afterNextFrame, nextFrame,
    // thisFrame, then runningFrame.
    Calls thisFrame;
    Calls nextFrame;
    Calls afterNextFrame;
    Calls runningFrame;
    // A call added while the deferred calls run comes after this update's move of the lists, so
    // callAfterNextFrame then puts it one list nearer.
    bool inDeferredCall = false;
    bool clearing = false;
    // The calls kept through clearings, until each runs: they go with the scheduler.
    std::vector<std::shared_ptr<void>> keptCalls;
};

Scheduler& scheduler() {
    return immortal<Scheduler>();
}

Timeline& timeline(bool realtime) {
    return realtime ? scheduler().realtime : scheduler().game;
}

// Measures from the previous update, or from init for the first one. It has to run before the
// clocks are updated, because the realtime clock takes actualFrameTime as its step.
void measureFrame(Scheduler& self) {
    const double now = platform::Clock::milliseconds();
    self.actualFrameTime = (now - std::exchange(self.lastFrameMilliseconds, now)) / 1000;
    self.realFPS = 1 / self.actualFrameTime;

    ++self.frameCounter;
    self.timeCounter += self.actualFrameTime;
    if (self.timeCounter >= 1) {
        self.fpsDisplay(std::exchange(self.frameCounter, 0));
        // Taking off one second instead of zeroing carries the excess over: a count that reaches
        // 1.012 leaves 0.012 for the next report.
        self.timeCounter -= 1;
    }
}

void runDeferredCalls(Scheduler& self) {
    // The order of the swaps matters. runningFrame is empty here, and the empty list is handed
    // down until it ends as afterNextFrame. Moving the lists before the loop also means that a
    // call which defers another does not grow the list being walked.
    self.runningFrame.swap(self.thisFrame);
    self.thisFrame.swap(self.nextFrame);
    self.nextFrame.swap(self.afterNextFrame);

    self.inDeferredCall = true;
    for (const Callback<>& call : self.runningFrame) Log::guarded("Error in next frame callback:", call);
    self.inDeferredCall = false;
    self.runningFrame.clear();
}

} // namespace

namespace TimeMan {

void init(int frameRate) {
    setFrameRate(frameRate);
    Log::debug(fmt::format("TimeMan frameRate {}", frameRate));
    // A second init keeps the dispatcher with its listeners, and renews just the rate and the
    // start of the measurement.
    if (!isInitialized()) scheduler().dispatcher = make<EventDispatcher>();
    scheduler().lastFrameMilliseconds = platform::Clock::milliseconds();
}

bool isInitialized() {
    return static_cast<bool>(scheduler().dispatcher);
}

void setFrameRate(int frameRate) {
    scheduler().idealFPS = frameRate;
    // The rate must not be 0, as this is the game clock's step: 60 gives about 0.0167 seconds.
    scheduler().frameTime = 1.0 / frameRate;
}

void frameUpdate() {
    if (!isInitialized()) return;
    Scheduler& self = scheduler();
    measureFrame(self);
    runDeferredCalls(self);
    self.realtime.update(self.dispatcher, self.frameTime, self.actualFrameTime, self.actualFrameTime);
    // The flag is read only now, so a pause made by a deferred call or during the realtime pass
    // already holds the game clock back in this update.
    if (!self.paused) self.game.update(self.dispatcher, self.frameTime, self.actualFrameTime, self.frameTime);
}

int idealFPS() {
    return scheduler().idealFPS;
}

double realFPS() {
    return scheduler().realFPS;
}

double frameTime() {
    return scheduler().frameTime;
}

double actualFrameTime() {
    return scheduler().actualFrameTime;
}

double getCurrTime() {
    return scheduler().game.now();
}

double actualCurrTime() {
    return scheduler().realtime.now();
}

void setFPSDisplay(const Callback<int>& display) {
    scheduler().fpsDisplay = display;
}

void pause() {
    scheduler().paused = true;
}

void unpause() {
    Scheduler& self = scheduler();
    self.paused = false;
    // From nextFrame the calls need one update to reach thisFrame and a second one to run.
    self.nextFrame.insert(self.nextFrame.end(), self.resumeCalls.begin(), self.resumeCalls.end());
    self.resumeCalls.clear();
}

bool isPaused() {
    return scheduler().paused;
}

void callAfter(const Callback<>& callback, double timeInSeconds, int repeatCount, bool realtime) {
    // The pending call may be all that keeps the owner alive.
    const Callback<> held = callback.retained();
    cancelCall(held, realtime);
    // The negated test also refuses NaN. The old call is already cancelled at this point.
    if (!(timeInSeconds >= 0)) return Log::debug(fmt::format("callAfter with negative delay {}", timeInSeconds));
    // This is just a warning: the call is scheduled all the same, and its delay does not run down
    // until the game clock moves again.
    if (!realtime && isPaused()) Log::debug("Warning: non-realtime callAfter() while Paused!");
    if (!isInitialized()) return Log::debug("TimeMan not initt'ed");
    if (held) timeline(realtime).schedule(held, timeInSeconds, repeatCount);
}

namespace {

// Until it runs, it hears the clearings. The scheduler holds it, and what it schedules only names it, so that it
// goes with the scheduler.
struct KeptCall {
    Callback<> callback;
    double seconds = 0;
    bool realtime = false;
    Subscription cleared;
};

void release(const KeptCall* kept) {
    std::erase_if(scheduler().keptCalls, [&](const std::shared_ptr<void>& held) { return held.get() == kept; });
}

void schedule(const std::weak_ptr<KeptCall>& named) {
    const auto kept = named.lock();
    if (!kept) return;
    const Callback<> run = [named] {
        const auto kept = named.lock();
        if (!kept || !kept->callback) return;
        // The record is retired before the callback runs: it stops listening, is emptied and is
        // released. A clearing made by the callback then does not bring the call back, and another
        // run scheduled for the same record finds nothing to do.
        kept->cleared.reset();
        const Callback<> callback = std::exchange(kept->callback, {});
        release(kept.get());
        callback();
    };
    callAfter(run, kept->seconds, 1, kept->realtime);
}

// A hole's end drops the listeners of the scheduler's events right after its clearing: at the next frame it listens
// again, and is scheduled again, in case a second clearing came unheard meanwhile. The first of its calls runs it.
void listen(const std::weak_ptr<KeptCall>& named) {
    const auto kept = named.lock();
    if (!kept) return;
    kept->cleared = addEventListener(CLEAR, Listener([named] {
                                         // clearAllCalls empties the clocks before it sends CLEAR,
                                         // so what is scheduled here stays. The delay starts over:
                                         // a call of 2 seconds that is cleared after 1.5 comes 3.5
                                         // seconds after it was asked for.
                                         schedule(named);
                                         // A clearing leaves the deferred lists alone, so this
                                         // call still comes when the CLEAR listener itself has
                                         // been dropped.
                                         callAfterNextFrame([named] {
                                             const auto kept = named.lock();
                                             if (!kept || !kept->callback) return;
                                             listen(named);
                                             schedule(named);
                                         });
                                     }));
}

} // namespace

void callAfterThroughClear(const Callback<>& callback, double timeInSeconds, bool realtime) {
    const auto kept = std::make_shared<KeptCall>(KeptCall{callback.retained(), timeInSeconds, realtime, {}});
    scheduler().keptCalls.push_back(kept);
    listen(kept);
    schedule(kept);
}

void cancelCall(const Callback<>& callback, bool realtime) {
    timeline(realtime).cancel(callback);
}

bool callIsScheduled(const Callback<>& callback, bool realtime) {
    return timeline(realtime).isScheduled(callback);
}

void callAfterNextFrame(const Callback<>& callback) {
    Scheduler& self = scheduler();
    (self.inDeferredCall ? self.nextFrame : self.afterNextFrame).push_back(callback.retained());
}

void callOnResume(const Callback<>& callback) {
    Calls& calls = scheduler().resumeCalls;
    // A callback that already waits is not added again, so one unpause runs it once.
    if (std::ranges::find(calls, callback) == calls.end()) calls.push_back(callback.retained());
}

void removeCallOnResume(const Callback<>& callback) {
    // The retained copy outlasts the erase. Without it, dropping the last hold on an owner could
    // run its destructor, which may call back in, while the list is being closed up.
    const Callback<> held = callback.retained();
    std::erase(scheduler().resumeCalls, held);
}

Subscription frameListen(const FrameListener& listener, bool realtime) {
    const unsigned registration = timeline(realtime).listen(listener);
    if (!registration) return {};
    // The handle carries its registration number, so that an old handle does not end a listening
    // that was renewed since.
    return Subscription(
        [weak = nameOf(listener), realtime, registration] { timeline(realtime).stopListening(weak, registration); });
}

void stopFrameListen(const FrameListener& listener, bool realtime) {
    timeline(realtime).stopListening(listener);
}

// Needs init to have run, as the dispatcher is empty before that.
Subscription addEventListener(std::string_view type, const Listener& listener, int priority) {
    return scheduler().dispatcher->addEventListener(type, listener, priority);
}

bool hasEventListener(std::string_view type) {
    return isInitialized() && scheduler().dispatcher->hasEventListener(type);
}

void clearAllCalls(bool includeRealtime) {
    Scheduler& self = scheduler();
    self.game.clearCalls();
    if (includeRealtime) self.realtime.clearCalls();
    // The swap empties the member first and destroys the old calls afterwards, so a destructor
    // that calls back in finds an empty list.
    Calls().swap(self.resumeCalls);
    // A CLEAR listener may itself clear. Restoring the former value keeps the flag set until the
    // outermost clearing has been sent.
    const bool wasClearing = std::exchange(self.clearing, true);
    self.dispatcher->dispatchEvent(CLEAR);
    self.clearing = wasClearing;
}

bool isClearing() {
    return isInitialized() && scheduler().clearing;
}

void clearAllListeners(bool includeRealtime) {
    Scheduler& self = scheduler();
    self.game.clearListeners();
    if (includeRealtime) self.realtime.clearListeners();
    // An update in progress holds its own reference to the old dispatcher, so this may be called
    // from inside one of its events.
    self.dispatcher = make<EventDispatcher>();
}

// With the last update at 10000 ms, the realtime clock at 12 seconds and its first call due at
// 12.5, the answer is 10500. For an overdue call it lies in the past.
double nextDueMilliseconds() {
    if (!isInitialized()) return INFINITY;
    const Scheduler& self = scheduler();
    const bool deferred = !self.thisFrame.empty() || !self.nextFrame.empty() || !self.afterNextFrame.empty();
    if (deferred || !self.paused) return platform::Clock::milliseconds();
    const std::optional<double> due = self.realtime.firstDue();
    if (!due) return INFINITY;
    // The realtime clock moves on by the time measured from the last update.
    return self.lastFrameMilliseconds + (*due - self.realtime.now()) * 1000;
}

// Deferred calls and resume calls are not counted.
int pendingCount() {
    return scheduler().game.pendingCount() + scheduler().realtime.pendingCount();
}

std::vector<const RefCounted*> pendingOwners() {
    std::vector<const RefCounted*> owners = scheduler().game.pendingOwners();
    for (const RefCounted* owner : scheduler().realtime.pendingOwners()) owners.push_back(owner);
    return owners;
}

} // namespace TimeMan
