// Timers, posted calls, the order of a frame, input, randomness and the command line.
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/Options.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;

namespace {

class Loop : public PlatformFixture {
protected:
    Callback<> note(std::string word) {
        return [this, word] { heard.push_back(word); };
    }

    std::vector<std::string> heard;
};

struct Dialog : RefCounted {
    explicit Dialog(int& tickCount)
        : ticks(tickCount) {}

    void tick() {
        timer->stop();
        ++ticks;
    }

    int& ticks;
    Ref<Timer> timer;
};

TEST_F(Loop, TimersFireOnTheirFrameInOrderOfDueTimeThenOfStarting) {
    Timer::after(1000, note("second"));
    Timer::after(1000, note("third"));
    Timer::after(995, note("first"));
    stepFrames(59);
    EXPECT_TRUE(heard.empty());
    stepFrames();
    EXPECT_THAT(heard, ElementsAre("first", "second", "third"));
    EXPECT_EQ(Clock::epochMilliseconds(), Clock::DEFAULT_VIRTUAL_EPOCH + 1000);
}

TEST_F(Loop, ARepeatingTimerNeitherDriftsNorMakesUpForSleep) {
    Timer::every(25, note("tick"));
    advanceSeconds(10);
    EXPECT_EQ(heard.size(), 400u);
    skipSeconds(3600);
    stepFrames();
    EXPECT_EQ(heard.size(), 401u);
}

TEST_F(Loop, WhatACallStartsOrStopsWaitsForTheNextTurn) {
    Ref<Timer> doomed;
    Timer::after(0, [&] {
        doomed->stop();
        Timer::after(0, note("timer"));
        post(note("posted"));
    });
    doomed = Timer::after(0, note("stopped"));
    stepFrames();
    EXPECT_TRUE(heard.empty());
    stepFrames();
    EXPECT_THAT(heard, ElementsAre("posted", "timer"));
}

TEST_F(Loop, ATimerKeepsItsDialogAliveOnlyWhileItRuns) {
    int ticks = 0;
    Ref<Dialog> dialog = make<Dialog>(ticks);
    dialog->timer = Timer::every(100, {dialog, &Dialog::tick});
    const WeakRef<Dialog> watched = dialog;
    dialog.reset();
    EXPECT_TRUE(watched);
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
    EXPECT_THAT(heard, ElementsAre("timer", "frame"));
}

TEST_F(Loop, FinishingDeactivatesOnceAndSavesWhatTheListenersChanged) {
    app().keep(app().addEventListener(DEACTIVATE, [] { ObjectStore::open("game")->data().edit("suspends").push(1); }));
    FrameLoop::finish();
    FrameLoop::finish();
    ObjectStore::closeAll();
    EXPECT_EQ(ObjectStore::open("game")->data()["suspends"].size(), 1u);
}

TEST_F(Loop, AClickNeedsAPress) {
    for (const char* type : {MOUSE_DOWN, MOUSE_UP, CLICK}) {
        app().keep(app().addEventListener(type, [this](PointerEvent& event) { heard.push_back(event.type); }));
    }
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
    EXPECT_NE(Random::next(), card);
    EXPECT_EQ(Random::nextForCards(), card);
    Random::seed(7);
    for (int each = 0; each < 5; ++each) Random::nextForScenery();
    Random::nextForCards();
    EXPECT_EQ(Random::next(), general);
    Random::seed(8);
    EXPECT_NE(Random::nextForCards(), card);
}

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
    for (const char* mistake : {"--size=big", "--size=1024x768px", "--size=10x10", "--size=768x1024", "--locale=../x",
                                "--server=example.org", "--colour", "hole"}) {
        EXPECT_EQ(parse({mistake}), 2) << mistake;
    }
}

} // namespace
