// The text console, the touch console and their widgets, by real keys and taps.
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/InputEvents.h"
#include "platform/Overlay.h"
#include "platform/Timer.h"
#include "platform/clips/Stage.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"
#include "zeph/console/TouchConsole.h"
#include "zeph/widgets/HoldRepeater.h"
#include "zeph/widgets/SimpleLog.h"
#include "zeph/widgets/SimpleScrollbar.h"
#include "zeph/widgets/SimpleStaticText.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class TextConsole : public PlatformFixture {
protected:
    void start() {
        const auto note = [this](const Console::Arguments& arguments) { runs.push_back(arguments.size()); };
        Console::init({{"Jump", {"hole [stars]", "Jumps", note, "7"}}, {"say", {"word ...", "Says", note}}});
        Console::setTildeTrigger();
    }

    static void enter(const std::string& line) {
        platform::typeText(line);
        pressKey(platform::Key::ENTER);
    }

    Ref<platform::Overlay> overlay = make<platform::Overlay>();
    std::vector<size_t> runs;
};

// Its track is 100 pixels long, with the thumb's top at y 16.
class HoldRepeat : public PlatformFixture {};

class Scrollbar : public TextConsole {
protected:
    Scrollbar() {
        bar->setX(200);
        bar->setRange(1, 201);
        bar->setPos(1);
        clips::Stage::instance().addChild(bar);
    }

    Ref<SimpleScrollbar> bar = make<SimpleScrollbar>(148, "scrollbar");
};

} // namespace

TEST_F(TextConsole, ChecksNamesAndArgumentCounts) {
    const LogCapture log;
    start();
    for (const char* line : {"JUMP 1", "jump  1 2", "jump", "jump 1 2 3", "say", "say a b c", "   ", "fly"}) {
        Console::handleInput(line);
    }
    EXPECT_THAT(runs, ElementsAre(1, 2, 3));
    EXPECT_EQ(log.lines(Log::Level::Error).size(), 4u);
    EXPECT_TRUE(log.contains("Syntax: jump hole [stars]"));
    EXPECT_TRUE(log.contains("Unknown command: fly"));
}

TEST_F(TextConsole, TakesTypingRecallsHistoryAndCopiesTheLog) {
    Console::info("early");
    start();
    pressKey(platform::Key::BACKQUOTE);
    enter("`say a b");
    pressKey(platform::Key::UP);
    enter(" c");
    enter("clip");
    EXPECT_THAT(runs, ElementsAre(2, 3));
    EXPECT_EQ(platform::Device::clipboardText(), "early\n> say a b\n> say a b c\n> clip\n");
    pressKey(platform::Key::BACKQUOTE);
    EXPECT_FALSE(Console::isShown());
}

TEST_F(TextConsole, ATouchButtonRunsItsLineAndClosesTheGrid) {
    start();
    TouchConsole::toggle();
    // The ninth row: after the eight built-in commands, capitals first.
    tap(128, 8 * 48 + 24);
    tap(128, 8 * 48 + 24);
    EXPECT_THAT(runs, ElementsAre(1));
}

TEST_F(Scrollbar, DragsAndSnapsBack) {
    int ended = 0;
    bar->keep(bar->addEventListener(SimpleEvent::DONESCROLLING, [&] { ++ended; }));
    platform::pressPointer({208, 20});
    for (const auto& [x, position] : {std::pair{208, 101}, {119, 1}, {121, 101}}) {
        platform::movePointer({static_cast<double>(x), 70});
        EXPECT_EQ(bar->getPos(), position);
    }
    platform::releasePointer({900, 700});
    platform::movePointer({208, 100});
    EXPECT_EQ(bar->getPos(), 101);
    EXPECT_EQ(ended, 1);
}

TEST_F(Scrollbar, RepeatsWhileHeldAndPointedAt) {
    for (const auto& [y, step] : {std::pair{140.0, 1}, {125.0, 10}}) {
        bar->setPos(1);
        platform::pressPointer({208, y});
        advanceSeconds(0.68);
        platform::movePointer({400, y});
        advanceSeconds(1);
        platform::releasePointer({400, y});
        // Passing over the bar later, with another press held or without one, starts nothing.
        platform::pressPointer({400, y});
        platform::movePointer({208, y});
        advanceSeconds(1);
        platform::releasePointer({400, y});
        platform::movePointer({208, y});
        advanceSeconds(1);
        EXPECT_EQ(bar->getPos(), 1 + 3 * step);
    }
}

// A held press repeats at 500 ms and then every 100 ms from the press, at any frame rate: frames of 30 ms, which run
// each tick a little late, do not push the ticks after it later too.
TEST_F(HoldRepeat, KeepsItsCadenceFromThePressWhateverTheFrames) {
    for (const double frame : {1000.0 / 60, 30.0, 45.0}) {
        SCOPED_TRACE(frame);
        std::vector<double> ticks;
        const double pressed = platform::Clock::milliseconds();
        const auto repeater = make<HoldRepeater>([&] { ticks.push_back(platform::Clock::milliseconds() - pressed); });
        repeater->press();
        while (platform::Clock::milliseconds() - pressed < 1250) {
            platform::Clock::advance(frame);
            platform::runDueCalls();
        }
        repeater->release();
        ASSERT_EQ(ticks.size(), 8U);
        for (size_t tick = 0; tick < ticks.size(); ++tick) {
            EXPECT_GE(ticks[tick], 500 + 100.0 * tick - 0.01);
            EXPECT_LT(ticks[tick], 500 + 100.0 * tick + frame);
        }
    }
}

TEST_F(TextConsole, TheLogFollowsNewLinesUnlessItsThumbIsHeld) {
    const auto log = make<SimpleLog>(300, 148, "mobilelog");
    const auto text = log->getChildAt(0).as<SimpleStaticText>();
    clips::Stage::instance().addChild(log);
    platform::pressPointer({292, 20});
    for (int line = 0; line < 20; ++line) log->addItem("line", 0);
    platform::releasePointer({292, 20});
    EXPECT_EQ(text->scrollV(), 1);
    log->addItem("line", 0);
    EXPECT_GT(text->scrollV(), 10);
    EXPECT_EQ(text->scrollV(), text->maxScrollV());
}

// However long a run logs, the log keeps its newest lines within its bound, and a line longer than the bound keeps the
// whole characters of its head.
TEST_F(TextConsole, TheLogKeepsItsNewestLinesWithinItsBound) {
    const auto log = make<SimpleLog>(300, 148, "mobilelog");
    // In batches, as the console hands on what came in a frame, since each one lays the log out again.
    for (int batch = 0; batch < 6; ++batch) {
        std::vector<SimpleLog::Item> lines;
        for (int line = batch * 1000; line < (batch + 1) * 1000; ++line)
            lines.push_back({"line " + std::to_string(line), 0});
        log->addItems(lines);
    }
    EXPECT_LE(log->getText().size(), 2 * SimpleLog::MOST_KEPT_BYTES);
    EXPECT_GE(log->getText().size(), SimpleLog::MOST_KEPT_BYTES / 2);
    EXPECT_TRUE(log->getText().starts_with("line "));
    EXPECT_TRUE(log->getText().ends_with("\nline 5998\nline 5999\n"));

    const std::string accent = "\xc3\xa9";
    log->addItem(std::string(SimpleLog::MOST_KEPT_BYTES - 2, 'x') + accent, 0);
    log->addItem("after", 0);
    EXPECT_TRUE(log->getText().ends_with("xx\nafter\n"));
    EXPECT_LE(log->getText().size(), 2 * SimpleLog::MOST_KEPT_BYTES);
}

TEST_F(TextConsole, ACommandThatThrowsIsLoggedAsUncaughtAndTheConsoleGoesOn) {
    const LogCapture log(LogCapture::Uncaught::Expected);
    Console::init({{"boom", {"", "Throws", [](const Console::Arguments&) { throw std::runtime_error("kaboom"); }}}});
    Console::show();
    enter("boom");
    enter("clip");
    EXPECT_THAT(platform::Device::clipboardText(), testing::HasSubstr("> boom\nUncaught error: "));
    EXPECT_THAT(platform::Device::clipboardText(), testing::HasSubstr("kaboom"));
    EXPECT_THAT(platform::Device::clipboardText(), testing::EndsWith("> clip\n"));
}
