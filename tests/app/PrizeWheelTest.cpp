// The prize wheel against the game's own server: what a spin credits, and where the wheel comes to rest.
#include "app/GameFixture.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "pelmo/screens/wheel/WheelSlots.h"
#include "platform/Files.h"
#include "server/Database.h"
#include "support/UiFixture.h"

namespace {

class PrizeWheel : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start(14);
        ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
        advanceSeconds(8);
        GameSettings::SpinEnabled = true;
        server::Database(platform::Files::dataDir() / "server").run("UPDATE wallets SET spins = ?", SPINS);
        PlayerItems::updateFromPlayerInfo(onServer());
        spins = PlayerItems::getSpinCount();
        ASSERT_GE(spins, SPINS);
    }

    static msg::PlayerInfo onServer() {
        msg::PlayerInfo info;
        ServerGate::sendMessage(msg::GetPlayerInfo(),
                                [&info](const ServerError*, const msg::GetPlayerInfoReply* reply) {
                                    if (reply) info = reply->player_info();
                                });
        EXPECT_TRUE(runUntil([&info] { return info.has_coins(); }));
        return info;
    }

    static int confirmedTokens() { return PlayerItems::getTokens() - PlayerItems::getEscrowTokens(); }

    static void openWheel() {
        DailySpinLoader::loadWheel();
        ASSERT_TRUE(runUntil([] { return idle(); }));
    }

    // The free wheel, while the daily spin is held and until it has made way for the paid one.
    static Ref<Wheel> wheel() {
        const auto free = DailySpin::Instance->getChildByName("freeWheel");
        return (free ? free : DailySpin::Instance->getChildByName("paidWheel")).as<Wheel>();
    }

    // The back button comes back only when the screen has returned to waiting for a spin.
    static bool idle() {
        return DailySpin::Instance && DailySpin::Instance->getChildByName("backToGame")->interactive() &&
               !wheel()->rotating();
    }

    static void spinToTheEnd() {
        tapElement("spin");
        ASSERT_TRUE(runUntil([] { return idle(); }, 60));
    }

    static constexpr int SPINS = 3;
    int spins = 0;
};

// The escrow is tokens that the server has yet to hear of: a win must not count them a second time.
TEST_F(PrizeWheel, AWinAddsToTheConfirmedTokensOnlyWhatTheServerGranted) {
    PlayerItems::addBucks(40);
    openWheel();
    const int before = onServer().coins();
    ASSERT_EQ(confirmedTokens(), before);

    spinToTheEnd();
    const msg::PlayerInfo after = onServer();
    EXPECT_GT(after.coins(), before);
    EXPECT_EQ(confirmedTokens(), after.coins());
    EXPECT_EQ(PlayerItems::getEscrowTokens(), 40);
    EXPECT_EQ(PlayerItems::getSpinCount(), after.spins());
}

// A wheel that shows none of the prizes that the server draws has nowhere to stop. A second spin straight after must
// not come so soon that the server takes it for a retry of the first.
TEST_F(PrizeWheel, APrizeWithNoSlotIsCreditedOnceAndTheWheelWaitsForTheNextSpin) {
    msg::SpinWheel teesOnly;
    for (int slot = 0; slot < 10; ++slot) {
        msg::Prize& prize = *teesOnly.add_spin_values();
        prize.set_type(msg::Prize::TEES);
        prize.set_quantity(5);
    }
    for (int slot = 10; slot < 24; ++slot) *teesOnly.add_spin_values() = teesOnly.spin_values(0);
    WheelSlots::replace(false, teesOnly);
    WheelSlots::replace(true, teesOnly);
    openWheel();
    const int before = onServer().coins();

    for (int spin = 1; spin <= 2; ++spin) {
        spinToTheEnd();
        const msg::PlayerInfo after = onServer();
        EXPECT_GT(after.coins(), before);
        EXPECT_EQ(confirmedTokens(), after.coins());
        EXPECT_EQ(PlayerItems::getSpinCount(), spins - spin);
        EXPECT_EQ(after.spins(), spins - spin);
        // The free wheel makes way for the paid one first.
        ASSERT_TRUE(runUntil([] { return idle(); }, 5));
    }
}

} // namespace
