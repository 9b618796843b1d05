// The developer console is there only in a run started with --console, and only then does the built-in server obey it.
#include "GameFixture.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/diagnostics.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "platform/Options.h"
#include "zeph/console/TextConsole.h"

namespace {

class DevConsole : public GameFixture {
protected:
    // Whether the server refused a debug command sent past the console.
    static bool refused() {
        msg::DebugCommand request;
        request.set_command("addTokens");
        request.set_arg1("10000");
        std::optional<bool> failed;
        ServerGate::sendMessage(std::move(request), [&failed](const ServerError* error) { failed = error != nullptr; });
        EXPECT_TRUE(runUntil([&failed] { return failed.has_value(); }));
        return failed.value_or(false);
    }
};

} // namespace

TEST_F(DevConsole, AnOrdinaryRunHasNoConsoleAndItsServerTakesNoCommands) {
    start(7);
    ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
    EXPECT_FALSE(GameSettings::DebugConsoleEnabled);
    const int tokens = PlayerItems::getTokens();
    Console::handleInput("addTokens");
    advanceSeconds(1);
    EXPECT_EQ(PlayerItems::getTokens(), tokens);
    EXPECT_TRUE(refused());
    EXPECT_EQ(PlayerItems::getTokens(), tokens);
}

TEST_F(DevConsole, ARunWithTheConsoleGrantsWhatItsCommandsAsk) {
    platform::options().console = true;
    start(7);
    ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
    ASSERT_TRUE(GameSettings::DebugConsoleEnabled);
    ASSERT_LT(PlayerItems::getTokens(), 10000);
    Console::handleInput("addTokens");
    // The server's count, which is the one that holds, is what the reply brings.
    ASSERT_TRUE(runUntil([] { return PlayerItems::getTokens() >= 10000; }));
    EXPECT_FALSE(refused());
}

// A spin added from the console shows on an open wheel's button at once.
TEST_F(DevConsole, AnAddedSpinShowsOnAnOpenWheel) {
    platform::options().console = true;
    start(14);
    ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
    GameSettings::SpinEnabled = true;
    PlayerItems::setHasDailySpin(false);
    DailySpinLoader::loadWheel();
    const auto count = [] {
        const auto shown = DailySpin::Instance ? DailySpin::Instance->findChildByName("spinCount") : nullptr;
        return shown ? shown.as<GlimTextRendered>()->text() : std::string();
    };
    ASSERT_TRUE(runUntil(
        [] { return DailySpin::Instance && DailySpin::Instance->getChildByName("backToGame")->interactive(); }));
    const std::string before = count();
    const int spins = PlayerItems::getSpinCount();
    Console::handleInput("addSpin");
    ASSERT_TRUE(runUntil([spins] { return PlayerItems::getSpinCount() == spins + 1; }));
    advanceSeconds(1);
    EXPECT_EQ(count(), std::to_string(PlayerItems::getSpinCount())) << "the button showed " << before;
    EXPECT_NE(count(), before);
}
