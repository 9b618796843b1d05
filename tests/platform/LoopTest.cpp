// Timers, posted calls, the order of a frame, input, randomness and the command line.
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/Options.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

using namespace platform;
using testing::ElementsAre;

namespace {

class Loop : public PlatformFixture {
protected:
    // The word is taken by value and captured by copy, because the callback runs long after this
    // call has returned.
    Callback<> note(std::string word) {
        return [this, word] { heard.push_back(word); };
    }

    std::vector<std::string> heard;
};

// The dialog holds its timer and the timer's callback holds the dialog, a cycle that lasts until
// the timer is stopped.
struct Dialog : RefCounted {
    explicit Dialog(int& tickCount)
        : ticks(tickCount) {}

    void tick() {
        // Stopping from inside the timer's own call gives up a reference to this dialog, perhaps
        // the last but for the running call, yet the count below still touches a member.
        timer->stop();
        ++ticks;
    }

    // A reference to the test's own counter, so that it can be read after the dialog is gone.
    int& ticks;
    Ref<Timer> timer;
};

TEST_F(Loop, TimersFireOnTheirFrameInOrderOfDueTimeThenOfStarting) {
    Timer::after(1000, note("second"));
    Timer::after(1000, note("third"));
    Timer::after(995, note("first"));
    // 59 frames at 60 a second come to about 983 milliseconds, short of all three timers. The 60th
    // reaches 1000, where all are due at once and the due time, then the starting order, decides.
    stepFrames(59);
    EXPECT_TRUE(heard.empty());
    stepFrames();
    EXPECT_THAT(heard, ElementsAre("first", "second", "third"));
    // Sixty frames add up to exactly 1000 milliseconds, with no rounding left over from a frame of
    // 16.67.
    EXPECT_EQ(Clock::epochMilliseconds(), Clock::DEFAULT_VIRTUAL_EPOCH + 1000);
}

TEST_F(Loop, ARepeatingTimerNeitherDriftsNorMakesUpForSleep) {
    Timer::every(25, note("tick"));
    advanceSeconds(10);
    // 10000 / 25 = 400. Counting each 25 milliseconds from the frame that fired last would give a
    // tick only every second frame, about 300 in all.
    EXPECT_EQ(heard.size(), 400u);
    // An hour holds 144000 ticks, of which just one is made up for.
    skipSeconds(3600);
    stepFrames();
    EXPECT_EQ(heard.size(), 401u);
}

TEST_F(Loop, WhatACallStartsOrStopsWaitsForTheNextTurn) {
    Ref<Timer> doomed;
    // Both timers fall due on the same frame, so this call stops one that is already due. It
    // captures by reference since doomed is assigned only below.
    Timer::after(0, [&] {
        doomed->stop();
        Timer::after(0, note("timer"));
        post(note("posted"));
    });
    doomed = Timer::after(0, note("stopped"));
    stepFrames();
    EXPECT_TRUE(heard.empty());
    stepFrames();
    // The timer was started before the call was posted, yet the posted call is heard first: a turn
    // runs posted calls before timers.
    EXPECT_THAT(heard, ElementsAre("posted", "timer"));
}

TEST_F(Loop, ATimerKeepsItsDialogAliveOnlyWhileItRuns) {
    int ticks = 0;
    Ref<Dialog> dialog = make<Dialog>(ticks);
    dialog->timer = Timer::every(100, {dialog, &Dialog::tick});
    const WeakRef<Dialog> watched = dialog;
    // From here the timer's callback is the only owner of the dialog.
    dialog.reset();
    EXPECT_TRUE(watched);
    // A second has room for ten ticks of 100 milliseconds; the stop inside the first leaves it at
    // one and frees the dialog.
    advanceSeconds(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(watched);
}

TEST_F(Loop, AnExceptionIsReportedAndTheFrameCarriesOn) {
    const LogCapture log(LogCapture::Uncaught::Expected);
    post([] { throw std::runtime_error("broken"); });
    Timer::after(0, note("timer"));
    app().keep(app().addEventListener(ENTER_FRAME, [this] { heard.emplace_back("frame"); }));
    stepFrames();
    EXPECT_TRUE(log.contains("broken"));
    // The throwing call came first in the turn, and neither the timer nor the frame event after it
    // is lost.
    EXPECT_THAT(heard, ElementsAre("timer", "frame"));
}

TEST_F(Loop, FinishingDeactivatesOnceAndSavesWhatTheListenersChanged) {
    app().keep(app().addEventListener(DEACTIVATE, [] { ObjectStore::open("game")->data().edit("suspends").push(1); }));
    FrameLoop::finish();
    FrameLoop::finish();
    // Closing the stores makes the open below read the file, so the check sees what was saved and
    // not what is still in memory. A second deactivation would have pushed a second 1.
    ObjectStore::closeAll();
    EXPECT_EQ(ObjectStore::open("game")->data()["suspends"].size(), 1u);
}

TEST_F(Loop, AClickNeedsAPress) {
    for (const char* type : {MOUSE_DOWN, MOUSE_UP, CLICK}) {
        app().keep(app().addEventListener(type, [this](PointerEvent& event) { heard.push_back(event.type); }));
    }
    // A release without a press is dropped entirely: it yields no click and no mouseUp either, as
    // the three events heard all come from the tap.
    releasePointer({1, 1});
    tap(5, 6);
    EXPECT_THAT(heard, ElementsAre("mouseDown", "mouseUp", "click"));
}

TEST_F(Loop, ASeedReplaysEachStreamWhateverTheOthersDraw) {
    Random::seed(7);
    const double card = Random::nextForCards();
    const double general = Random::next();
    Random::seed(7);
    for (int each = 0; each < 5; ++each) Random::nextForScenery();
    // The same seed must not give two streams the same numbers.
    EXPECT_NE(Random::next(), card);
    // Five draws for scenery and a general one have gone before, and the first card is still the
    // same.
    EXPECT_EQ(Random::nextForCards(), card);
    Random::seed(7);
    for (int each = 0; each < 5; ++each) Random::nextForScenery();
    Random::nextForCards();
    EXPECT_EQ(Random::next(), general);
    Random::seed(8);
    EXPECT_NE(Random::nextForCards(), card);
}

// The real loop, paced by the machine's clock, with the application in the background.
class Background : public GpuFixture {
protected:
    Background()
        : GpuFixture(64, 64)
        , _frames(app().addEventListener(ENTER_FRAME, [this] { ++updates; })) {
        setActive(false);
    }
    // The due time is shared by the whole loop, so it is withdrawn here even if a test breaks off
    // early.
    ~Background() override { FrameLoop::setDueTime(nullptr); }

    // As the player or the window would send it, from another thread after a while.
    static std::thread sendLater(SDL_Event event) {
        // The event is copied into the thread, which may outlive the caller's own. The lambda is
        // mutable because SDL_PushEvent takes a pointer to a non-const event.
        return std::thread([event]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            SDL_PushEvent(&event);
        });
    }

    int updates = 0;

private:
    Subscription _frames;
};

TEST_F(Background, TheLoopSleepsUntilSomethingFallsDueAndRunsItThen) {
    struct Case {
        const char* what;
        // What it returns listens until the case is over.
        std::function<Subscription(const Callback<>&)> schedule;
    };
    const Case cases[] = {
        {"a timer",
         [](const Callback<>& call) {
             Timer::after(400, call);
             return Subscription();
         }},
        {"the game's own call",
         [](const Callback<>& call) {
             const double due = Clock::milliseconds() + 400;
             // The due time only tells the loop when to wake; the work itself is done by the frame
             // listener, which checks the clock again.
             FrameLoop::setDueTime([due] { return due; });
             return app().addEventListener(ENTER_FRAME, [due, call] {
                 if (Clock::milliseconds() >= due) call();
             });
         }},
    };
    for (const Case& each : cases) {
        updates = 0;
        const double start = Clock::milliseconds();
        // Stays negative if the call never runs, which the check against 400 then catches.
        double ranAt = -1;
        const Subscription listening = each.schedule([&] {
            if (ranAt < 0) ranAt = Clock::milliseconds() - start;
            FrameLoop::setDueTime(nullptr);
        });
        FrameLoop::runFor(window(), 700);
        // The frames slept through count on the virtual clock, so the call comes at its time, and only then.
        EXPECT_GE(ranAt, 400) << each.what;
        EXPECT_LT(ranAt, 700) << each.what;
        // Awake at the frame rate it would have taken about 42 updates.
        EXPECT_LE(updates, 3) << each.what;
        EXPECT_GT(updates, 0) << each.what;
    }
}

TEST_F(Background, WhatThePlayerDoesWakesTheLoopAndIsHandledByTheNextFrame) {
    std::vector<std::string> order;
    const Subscription key = app().addEventListener(KEY_DOWN, [&] {
        order.emplace_back("key");
        post([&] { order.emplace_back("posted"); });
    });
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_SPACE;
    std::thread sender = sendLater(press);
    FrameLoop::runFor(window(), 500);
    // The thread has to be joined before its variable takes another one below; assigning to a
    // running thread ends the program.
    sender.join();
    EXPECT_THAT(order, ElementsAre("key", "posted"));
    EXPECT_LE(updates, 3);

    // Restored, the loop runs at the frame rate at once.
    updates = 0;
    SDL_Event restore{};
    restore.type = SDL_WINDOWEVENT;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    sender = sendLater(restore);
    FrameLoop::runFor(window(), 650);
    sender.join();
    EXPECT_TRUE(isActive());
    // 30 frames at the frame rate after the restore, of which load may take some.
    EXPECT_GE(updates, 10);
}

// Puts the program's name in front, as a real command line has it. An empty result means the game
// may start; a number is the code to exit with, 0 after help and 2 after a mistake.
std::optional<int> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "pelmo");
    return CommandLine("Game").parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineOptions, AreReadAndMistakesAreRefused) {
    EXPECT_EQ(parse({"--size", "1365x768", "--locale", "de-DE", "pelmo://hole/3"}), std::nullopt);
    EXPECT_EQ(options().width, 1365);
    EXPECT_EQ(options().height, 768);
    EXPECT_EQ(options().link, "pelmo://hole/3");
    EXPECT_EQ(parse({"--help"}), 0);
    // Number and word must match to the end, so 1024x768px is refused, as are a size upright or
    // too small, a server without a scheme, an unknown option and a bare word that is no link.
    for (const char* mistake : {"--size=big", "--size=1024x768px", "--size=10x10", "--size=768x1024", "--locale=../x",
                                "--server=example.org", "--colour", "hole"}) {
        EXPECT_EQ(parse({mistake}), 2) << mistake;
    }
}

TEST(CommandLineOptions, AnEmptyFolderOrAnAddressThatCannotBeIsRefused) {
    // 65535 is the highest port there is and still accepted; below, 0 and 99999 are refused.
    for (const char* server : {"http://localhost:8080", "https://games.example.org", "http://127.0.0.1:65535/pelmo",
                               "http://[::1]:9000", "http://game-server.lan"}) {
        EXPECT_EQ(parse({"--server", server}), std::nullopt) << server;
    }
    for (const std::vector<const char*>& mistake : std::vector<std::vector<const char*>>{
             {"--data-dir", ""},
             {"--data-dir="},
             {"--server", ""},
             {"--server", "http://256.1.1.1:99999"},
             {"--server", "http://256.1.1.1"},
             {"--server", "http://1.2.3.4:99999"},
             {"--server", "http://localhost:0"},
             {"--server", "http://localhost:80x"},
             {"--server", "http://"},
             {"--server", "http://:8080"},
             {"--server", "http://bad host"},
             {"--server", "http://[::1"},
         }) {
        // "--data-dir=" is a single argument, so the second one is printed only where there is
        // one.
        EXPECT_EQ(parse(mistake), 2) << mistake[0] << " '" << (mistake.size() > 1 ? mistake[1] : "") << "'";
    }
}

} // namespace
