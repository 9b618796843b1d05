// The scheduler, tweens and the server clock.
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/easing/GenericEaser.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// A power of two, so that the game clock is exact.
constexpr int FPS = 32;

class Scheduler : public testing::Test {
protected:
    Scheduler() {
        // The virtual clock comes first, so that the scheduler starts from it and time moves only
        // as the tests advance it.
        platform::Clock::useVirtual();
        TimeMan::init(FPS);
    }

    // A frame is 31.25 ms, a value that binary fractions hold exactly, so 32 of them make one
    // second with no rounding. The clock moves before the update, which thus sees the new time.
    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            platform::Clock::advance(1000.0 / FPS);
            platform::runDueCalls();
            TimeMan::frameUpdate();
        }
    }

    // Each result is a callback of its own, even for the same letter. A test that wants to replace
    // or cancel a call must keep the callback and pass that same one again.
    Callback<> note(char letter) {
        return [this, letter] { calls += letter; };
    }

    std::string calls;
};

// Has just what the tweens below use of a target: properties to move, a stage to leave and a way
// to be removed.
class Sprite : public RefCounted {
public:
    double x() const { return _x; }
    void setX(double x) { _x = x; }
    double rotation() const { return _rotation; }
    void setRotation(double rotation) { _rotation = rotation; }
    bool stage() const { return _displayed; }
    void removeFromParent() { _displayed = false; }

private:
    double _x = 0;
    double _rotation = 0;
    bool _displayed = true;
};

struct Dialog : RefCounted {
    void tick() { ++*ticks; }

    // Points to a counter in the test, which can thus be read after the dialog is gone.
    int* ticks = nullptr;
    Ref<GenericEaser> tween;
};

using Tween = Scheduler;
using ServerClock = Scheduler;

} // namespace

TEST_F(Scheduler, RunsCallsWhenDueAndInOrderAndReplacesThem) {
    const Callback<> moved = note('m');
    TimeMan::callAfter(moved, 0.5);
    for (const char letter : {'a', 'b', 'c'}) TimeMan::callAfter(note(letter), 1);
    // The same callback again moves the waiting call from 0.5 to 2 seconds instead of adding a
    // second one.
    TimeMan::callAfter(moved, 2);
    frames(FPS - 1);
    EXPECT_EQ(calls, "");
    frames(1);
    EXPECT_EQ(calls, "abc");
    // A negative delay takes the waiting call away: the 64 frames that follow pass the 2 seconds
    // at which it was due.
    TimeMan::callAfter(moved, -1);
    frames(2 * FPS);
    EXPECT_EQ(calls, "abc");
}

TEST_F(Scheduler, RepeatsWithoutFallingBehindOrHanging) {
    TimeMan::callAfter(note('3'), 0.25, 3);
    // A count of 0 repeats without end. The interval is half a frame, so the call must run twice
    // in each frame to keep up, 64 times in all.
    TimeMan::callAfter(note('f'), 0.5 / FPS, 0);
    // An interval of 0 would be due again at once and hold the update for ever, so it runs once a
    // frame.
    TimeMan::callAfter(note('z'), 0, 0);
    frames(FPS);
    EXPECT_EQ(std::ranges::count(calls, '3'), 3);
    EXPECT_EQ(std::ranges::count(calls, 'f'), 2 * FPS);
    EXPECT_EQ(std::ranges::count(calls, 'z'), FPS);
}

TEST_F(Scheduler, PauseStopsOnlyTheGameClock) {
    const Callback<> resumed = note('u');
    TimeMan::callAfter(note('g'), 0.5);
    // The last argument puts the call on the real clock, which runs on through the pause.
    TimeMan::callAfter(note('r'), 0.5, 1, true);
    TimeMan::callOnResume(resumed);
    // Asking twice with the same callback gives one call, and that comes in the second frame after
    // the pause ends.
    TimeMan::callOnResume(resumed);
    TimeMan::pause();
    frames(FPS);
    TimeMan::unpause();
    frames(1);
    EXPECT_EQ(calls, "r");
    frames(1);
    EXPECT_EQ(calls, "ru");
    frames(FPS / 2);
    EXPECT_EQ(calls, "rug");
}

TEST_F(Scheduler, TellsALoopAsleepInTheBackgroundWhenItNextHasSomethingDue) {
    namespace Clock = platform::Clock;
    TimeMan::callAfter(note('g'), 0.25);
    // While the game clock runs, the answer is the present time, though the call is still 250 ms
    // away: every frame is wanted.
    EXPECT_EQ(TimeMan::nextDueMilliseconds(), Clock::milliseconds());
    TimeMan::pause();
    // The one waiting call is on the paused game clock, so there is nothing to wake for.
    EXPECT_EQ(TimeMan::nextDueMilliseconds(), INFINITY);
    TimeMan::callAfterNextFrame(note('d'));
    EXPECT_EQ(TimeMan::nextDueMilliseconds(), Clock::milliseconds());
    frames(3);
    EXPECT_EQ(calls, "d");
    const Callback<> cancelled = note('x');
    TimeMan::callAfter(cancelled, 0.1, 1, true);
    TimeMan::callAfter(note('r'), 0.5, 1, true);
    TimeMan::cancelCall(cancelled, true);
    // The cancelled call at 100 ms no longer counts, so the next is the one at 500. Four frames of
    // 31.25 ms then bring that down to 375.
    EXPECT_NEAR(TimeMan::nextDueMilliseconds(), Clock::milliseconds() + 500, 1e-6);
    frames(4);
    EXPECT_NEAR(TimeMan::nextDueMilliseconds(), Clock::milliseconds() + 375, 1e-6);

    // A loop that sleeps until then, and wakes a moment early, runs the call at its wake after.
    Clock::advance(TimeMan::nextDueMilliseconds() - Clock::milliseconds() - 1);
    TimeMan::frameUpdate();
    EXPECT_EQ(calls, "d");
    Clock::advance(TimeMan::nextDueMilliseconds() - Clock::milliseconds());
    TimeMan::frameUpdate();
    EXPECT_EQ(calls, "dr");
    // The call on the paused game clock still waits, but gives no time to wake at.
    EXPECT_EQ(TimeMan::nextDueMilliseconds(), INFINITY);
}

TEST_F(Scheduler, DefersByThreeUpdatesOrTwoFromInside) {
    TimeMan::callAfterNextFrame([this] {
        calls += 'a';
        TimeMan::callAfterNextFrame(note('b'));
    });
    // The dots mark the ends of the updates: "a" runs in the third, and "b", asked for during that
    // one, in the fifth.
    for (int frame = 0; frame < 6; ++frame) {
        frames(1);
        calls += '.';
    }
    EXPECT_EQ(calls, "..a..b..");
}

TEST_F(Scheduler, SkipsRemovedListenersAndDropsWhatThrows) {
    const LogCapture log(LogCapture::Uncaught::Expected);
    const FrameListener removed = [this] { calls += 'x'; };
    const Subscription throwing = TimeMan::frameListen([&] {
        // The second listener is removed while the frame is handing out its calls, before its own
        // turn, and so must not run even in this frame.
        TimeMan::stopFrameListen(removed);
        throw std::runtime_error("broken");
    });
    const Subscription listening = TimeMan::frameListen(removed);
    // Three runs are asked for, but the first throws and the rest are dropped. With the listener,
    // which is dropped in the same way, that makes two uncaught errors over three frames.
    TimeMan::callAfter([] { throw std::runtime_error("broken"); }, 0, 3);
    TimeMan::callAfter(note('a'), 0);
    frames(3);
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(log.lines(Log::Level::Uncaught).size(), 2u);
    EXPECT_EQ(TimeMan::pendingCount(), 0);
}

TEST_F(Scheduler, AFrameHandleKeepsItsListenerAndItsOwnerUntilItEnds) {
    int ticks = 0;
    WeakRef<Dialog> watched;
    Subscription handle;
    {
        // When this block ends the registration alone holds the dialog, so its life hangs on the
        // handle.
        const auto dialog = make<Dialog>();
        dialog->ticks = &ticks;
        watched = dialog;
        handle = TimeMan::frameListen({dialog, &Dialog::tick});
        // Listening again hands the one registration to the newer handle, so assigning it over the older keeps it.
        handle = TimeMan::frameListen({dialog, &Dialog::tick});
    }
    frames(2);
    // One tick a frame, although the listener was handed in twice.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(watched);

    handle.reset();
    frames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(watched);
    EXPECT_EQ(TimeMan::pendingCount(), 0);
    handle.reset();
}

TEST_F(Scheduler, AFrameHandleEndsOnlyItsOwnRegistration) {
    const FrameListener tick = [this] { calls += 't'; };
    Subscription first = TimeMan::frameListen(tick);
    // Removed by hand and added again: the old handle no longer owns what is there.
    TimeMan::stopFrameListen(tick);
    Subscription second = TimeMan::frameListen(tick);
    // If this ended whatever is registered for the same listener, it would take the second
    // registration away and "t" would be missing.
    first.reset();
    frames(1);
    EXPECT_EQ(calls, "t");
    // A listener that ends its own handle while it runs is not called again.
    second = TimeMan::frameListen([this, &second] {
        calls += 's';
        second.reset();
    });
    frames(2);
    // One "s" over two frames, and no further "t": assigning the new subscription ended the one
    // that the variable held before.
    EXPECT_EQ(calls, "ts");
    EXPECT_EQ(TimeMan::pendingCount(), 0);
}

TEST_F(Scheduler, ClearingFromInsideACallDropsItAndLetsSurvivorsReschedule) {
    const Subscription cleared =
        TimeMan::addEventListener(TimeMan::CLEAR, [this] { TimeMan::callAfter(note('s'), 0.5); });
    // The call repeats without end and clears itself too. Had it survived, it would clear again
    // every 0.25 seconds, before the "s" that the CLEAR listener plans 0.5 seconds ahead could
    // run.
    TimeMan::callAfter([] { TimeMan::clearAllCalls(); }, 0.25, 0);
    // Due in the same frame but behind the clearing, so it is dropped.
    TimeMan::callAfter(note('x'), 0.25);
    frames(2 * FPS);
    EXPECT_EQ(calls, "s");
}

// As holes end: each clearing of the calls is followed by one of the listeners, and two may come in one frame.
TEST_F(Scheduler, ACallKeptThroughClearingsRunsOnceAfterTheLastOfThem) {
    const auto endHole = [] {
        TimeMan::clearAllCalls();
        TimeMan::clearAllListeners(false);
    };
    for (const int holes : {0, 1, 2}) {
        calls.clear();
        TimeMan::callAfterThroughClear(note('k'), 0.25, true);
        frames(FPS / 8);
        for (int hole = 0; hole < holes; ++hole) endHole();
        // 0.25 seconds have now gone since the asking, but only 0.125 since the clearing: the
        // delay counts anew from there, so the call has run only where no hole ended.
        frames(FPS / 8);
        EXPECT_EQ(calls, holes == 0 ? "k" : "") << holes;
        frames(FPS / 2);
        // By now the call has run, and another clearing must not bring it back.
        endHole();
        frames(FPS);
        EXPECT_EQ(calls, "k") << holes;
    }
}

TEST_F(Scheduler, KeepsAnOwnerAliveUntilItsCallHasRun) {
    int ticks = 0;
    Ref<Dialog> dialog = make<Dialog>();
    dialog->ticks = &ticks;
    const WeakRef<Dialog> watch = dialog;
    TimeMan::callAfter({dialog, &Dialog::tick}, 0.5);
    // From here the waiting call alone owns the dialog, and lets it go once it has run.
    dialog.reset();
    frames(FPS);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(watch);
}

TEST_F(Tween, MovesThenEndsExactlyRemovesAndCallsBack) {
    const auto sprite = make<Sprite>();
    GenericEaser::ease(
        sprite, 1, {}, [&] { calls += sprite->stage() ? "shown" : "gone"; }, true)
        ->addProp("x", 10, 42);
    frames(1);
    // The distance of 32 over 32 frames is 1 a frame.
    EXPECT_EQ(sprite->x(), 11);
    frames(2 * FPS);
    EXPECT_EQ(sprite->x(), 42);
    // The sprite is removed before the callback runs, so the callback finds it off the stage.
    EXPECT_EQ(calls, "gone");
}

TEST_F(Tween, RepeatsUntilItsTargetLeavesTheStageThenResets) {
    const auto sprite = make<Sprite>();
    // From 170 to -170 the turn goes the short way, 20 degrees across 180 and not 340 back.
    const auto pulse = GenericEaser::ease(sprite, 1, GenericEaser::WAVE, note('d'))->addRotation(170, -170);
    pulse->Repeat = pulse->Reset = true;
    frames(FPS * 5 / 2);
    // After 2.5 seconds the third round is at its half, where the wave peaks at 1: 170 + 20 = 190.
    EXPECT_DOUBLE_EQ(sprite->rotation(), 190);
    sprite->removeFromParent();
    frames(2);
    EXPECT_EQ(sprite->rotation(), 170);
    // The rounds completed before did not call back. Only the end does, and once.
    EXPECT_EQ(calls, "d");
}

TEST_F(Tween, StepsThroughAWiggle) {
    const auto sprite = make<Sprite>();
    GenericEaser::wiggle(sprite, 12, 1, note('d'));
    // Each quarter of the second swings half as far as the last, the other way, and the fourth
    // ends at 0. The callback must not run before that.
    for (const double angle : {12, -6, 3, 0}) {
        EXPECT_EQ(calls, "");
        frames(FPS / 4);
        EXPECT_EQ(sprite->rotation(), angle);
    }
    EXPECT_EQ(calls, "d");
}

TEST_F(Tween, HoldsItsOwnerWhileItRunsAndMakesNoCycle) {
    const int before = RefCounted::liveCount();
    int ticks = 0;
    const auto start = [&] {
        const auto dialog = make<Dialog>();
        dialog->ticks = &ticks;
        // The dialog holds the tween and the tween's callback holds the dialog. This would keep
        // both alive for ever if the tween did not let go of its owner at its end.
        dialog->tween = GenericEaser::wiggle(make<Sprite>(), 12, 0.5, {dialog, &Dialog::tick});
    };
    start();
    frames(FPS);
    start();
    // The second tween is cut off before its first frame: its callback does not run, hence the one
    // tick, but its objects must be freed all the same.
    TimeMan::clearAllListeners();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(RefCounted::liveCount(), before);
}

TEST(Curves, PassThroughTheirKnownPoints) {
    using E = GenericEaser;
    const std::tuple<IEaser, double, double> points[] = {{E::ACCEL, 0.25, 1.0 / 12},
                                                         {E::DEACCEL, 0.75, 11.0 / 12},
                                                         {E::ACCELDEACCEL, 0.5, 0.5},
                                                         {E::POWERINOUT, 0.25, 0.125},
                                                         {E::POWEROUT, 0.5, 0.75},
                                                         {E::POWERIN, 1, 1},
                                                         {E::SINE, 0.75, 0.853553},
                                                         {E::BACK, 0.58, 1.100004},
                                                         {E::BACKIN, 0.42, -0.100004},
                                                         {E::BOUNCE, 0.25, 0.472656},
                                                         {E::BOUNCE, 0.5, 0.765625},
                                                         {E::ELASTIC, 0.5, 1.015625},
                                                         {E::WAVE, 0.5, 1},
                                                         {E::CUBEWAVE, 0.793701, 1}};
    // Curves may leave the range from 0 to 1: BACK overshoots to 1.1, and BACKIN dips as far below
    // 0 at the mirrored fraction. CUBEWAVE peaks where the cube of the fraction is 0.5.
    for (const auto& [curve, fraction, progress] : points) {
        EXPECT_NEAR(curve.ease(fraction), progress, 1e-5);
        EXPECT_EQ(curve.ease(0), 0);
    }
}

TEST_F(ServerClock, ExtrapolatesAndResyncsOnceItCan) {
    TimeSync clock(5000);
    bool online = false;
    // The comma notes the request and then returns whether it could be made.
    clock.ResyncTimeFunction = [&](TimeSync&) { return calls += 'r', online; };
    clock.invalidateTime();
    frames(FPS / 4);
    EXPECT_EQ(clock.currentTime(), 5250);
    EXPECT_EQ(clock.timeState(), TimeSync::TIME_STALE);
    online = true;
    EXPECT_EQ(clock.getTimeUntil(5000), 0);
    // With the second argument a time that has passed comes back as negative. Without it the
    // answer stops at 0.
    EXPECT_EQ(clock.getTimeUntil(5000, true), -250);
    // One request refused while offline and one taken when online. With that one under way, the
    // last read asks nothing more.
    EXPECT_EQ(calls, "rr");
}

// Once the device's calendar jumps, forwards or back, the next read asks for the server's time again; a calendar that
// keeps pace with the monotonic clock, or moves a little apart, asks nothing.
TEST_F(ServerClock, ResyncsAtOnceWhenTheCalendarJumps) {
    constexpr int64_t DAY_MS = 86'400'000;
    for (const int64_t jump : {DAY_MS, -DAY_MS, int64_t{6000}}) {
        SCOPED_TRACE(jump);
        calls.clear();
        TimeSync clock(5000);
        clock.ResyncTimeFunction = [&](TimeSync&) { return calls += 'r', true; };
        frames(FPS);
        EXPECT_EQ(clock.currentTime(), 6000);
        // Moves the calendar alone. The monotonic clock, from which the time is extrapolated,
        // stands still here.
        platform::Clock::setCalendar(platform::Clock::epochMilliseconds() + 4000);
        EXPECT_EQ(clock.currentTime(), 6000);
        EXPECT_EQ(calls, "") << "a few seconds apart";
        platform::Clock::setCalendar(platform::Clock::epochMilliseconds() + jump);
        EXPECT_EQ(clock.currentTime(), 6000) << "answered from the old base meanwhile";
        EXPECT_EQ(clock.timeState(), TimeSync::TIME_RESYNCING);
        // A read while the answer is awaited does not send a second request.
        clock.currentTime();
        EXPECT_EQ(calls, "r");
        clock.syncTime(90'000);
        frames(FPS);
        // The calendar is still shifted, but the sync took it as its new base, so a second later
        // the time is simply 90,000 + 1000.
        EXPECT_EQ(clock.currentTime(), 91'000);
        EXPECT_EQ(calls, "r") << "the sync takes the calendar as it now is";
    }
}

TEST_F(ServerClock, FiresAndRemovesTriggers) {
    TimeSync clock(0);
    // The clock stands at 0 already, so this time is not ahead of it and the timer is refused.
    EXPECT_FALSE(clock.addSyncTimer(0, note('x')));
    for (const double time : {1000, 3000, 3001}) clock.addSyncTimer(time, note('a'));
    // Comes before the timer after it, which would otherwise run within the six seconds below.
    clock.addSyncTimerIn(0, 0, 4, [&] { clock.clearTimerCallbacks(); });
    clock.addSyncTimerIn(0, 0, 5, note('x'));
    // Takes the timers from 1000 to 3000, both ends included. The one at 3001 stays and gives the
    // single "a".
    EXPECT_EQ(clock.removeTimersAt(2000, 1000), 2);
    // The server's time runs on through a pause, so its timers must fire in it.
    TimeMan::pause();
    frames(6 * FPS);
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(clock.runningTimerCount(), 0);
}
