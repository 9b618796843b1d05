// The prize wheel against a server whose answers to a spin carry numbers at the ends of their types: the screen shows
// what a spin can mean, every spin comes to an end, and the screen can then be left.
#include "glimmet/text/GlimText.h"
#include "messages/proto/daily.pb.h"
#include "net/ScriptedFixture.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "support/UiFixture.h"

#include <limits>

namespace {

constexpr int32_t INT_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_HIGH = std::numeric_limits<int32_t>::max();
constexpr int SPINS = 3;
// The longest that a spin takes: two multipliers, each a stop and a pause, and the prize counted up five at a time.
constexpr double LONGEST_SPIN = 3 * 4 + 2 * 1.5 + 2 + 25 * 0.2 + 2;

msg::Prize prize(int type, int quantity, int itemID = 0) {
    msg::Prize made;
    made.set_type(type);
    made.set_quantity(quantity);
    if (itemID != 0) made.set_item_id(itemID);
    return made;
}

class WheelAnswers : public WithUi<ScriptedFixture> {
protected:
    void SetUp() override {
        TolvanePelmo::GameBackground = TolvanePelmo::GameStage->getLayerBase()->addChild(make<Background>());
        Background::init();
        Background::setGameBackground("textures/holes/background_skeeters.jpg");
        Background::goTo(Background::GAME, {});
        openSession();
        GameSettings::SpinEnabled = true;
        PlayerItems::setHasDailySpin(false);
        PlayerItems::setSpinCount(SPINS);
        DailySpin::showDailySpin();
        ASSERT_TRUE(runUntil(&idle, 10)) << "the wheel does not open";
    }

    static Ref<Wheel> wheel() { return DailySpin::Instance->getChildByName("paidWheel").as<Wheel>(); }
    static Ref<GlimElement> backButton() { return DailySpin::Instance->getChildByName("backToGame"); }
    static std::string shown(std::string_view name) {
        return DailySpin::Instance->findChildByName(name).as<GlimText>()->text();
    }

    // The back button comes back only when the screen has returned to waiting for a spin.
    static bool idle() { return DailySpin::Instance && backButton()->interactive() && !wheel()->rotating(); }

    // Spins with that answer until the wheel waits again, and gives the largest multiplier that its sign showed.
    int spinWith(const msg::ClaimSpinReply& answer) {
        server.script({ScriptedServer::reply(answer)});
        tapElement("spin");
        EXPECT_TRUE(wheel()->rotating()) << "the wheel does not turn";
        int largest = 1;
        const bool ended = runUntil(
            [&] {
                largest = std::max(largest, std::stoi(shown("inst_multiplier")));
                return idle();
            },
            LONGEST_SPIN);
        EXPECT_TRUE(ended) << "the spin does not end, with the multiplier at " << shown("inst_multiplier");
        return largest;
    }
};

TEST_F(WheelAnswers, EverySpinEndsOnWhatTheWheelCanShowAndTheScreenCanBeLeft) {
    using msg::Prize;
    const struct Case {
        const char* what;
        std::vector<msg::Prize> stops;
        msg::Prize total;
        int mostMultiplier;
        // Nothing that the game knows was won, which the player is told.
        bool told;
    } cases[] = {
        {"a kind at the low end", {prize(INT_LOW, 500)}, prize(INT_LOW, 500), 1, true},
        {"a kind at the high end", {prize(INT_HIGH, INT_HIGH)}, prize(INT_HIGH, INT_HIGH), 1, true},
        {"a huge multiplier",
         {prize(Prize::MULTIPLIER, INT_HIGH), prize(Prize::COINS, 500)},
         prize(Prize::COINS, INT_HIGH),
         5,
         false},
        {"multipliers without end", std::vector(1000, prize(Prize::MULTIPLIER, 5)), prize(Prize::COINS, 2500), 25,
         false},
        {"a negative multiplier and win",
         {prize(Prize::MULTIPLIER, INT_LOW), prize(Prize::COINS, INT_LOW)},
         prize(Prize::COINS, INT_LOW),
         2,
         false},
        {"spins without end", {prize(Prize::SPINS, INT_HIGH)}, prize(Prize::SPINS, INT_HIGH), 1, false},
        {"negative spins", {prize(Prize::SPINS, INT_LOW)}, prize(Prize::SPINS, INT_LOW), 1, false},
        {"an item that is none",
         {prize(Prize::ITEM, INT_HIGH, INT_LOW)},
         prize(Prize::ITEM, INT_HIGH, INT_LOW),
         1,
         false},
        {"no stops", {}, prize(Prize::COINS, INT_HIGH), 1, false},
    };
    for (const Case& spin : cases) {
        SCOPED_TRACE(spin.what);
        PlayerItems::setSpinCount(SPINS);
        alerts.popups.clear();
        msg::ClaimSpinReply answer;
        for (const msg::Prize& stop : spin.stops) *answer.mutable_spin()->add_spin_sequence() = stop;
        *answer.mutable_spin()->mutable_spin_total() = spin.total;

        EXPECT_LE(spinWith(answer), spin.mostMultiplier);
        EXPECT_EQ(shown("inst_multiplier"), "1x");
        EXPECT_GE(PlayerItems::getTokens(), 0);
        EXPECT_LE(PlayerItems::getTokens(), 9'999'999);
        EXPECT_GE(PlayerItems::getSpinCount(), 0);
        EXPECT_LE(PlayerItems::getSpinCount(), SPINS - 1 + 999);
        EXPECT_EQ(alerts.popups.size(), spin.told ? 1U : 0U);
        if (spin.told && !alerts.popups.empty()) {
            EXPECT_EQ(alerts.popups[0].button, "OKAY");
            alerts.popups[0].press();
        }
    }
    tapElement("backToGame");
    EXPECT_FALSE(DailySpin::Instance);
}

} // namespace
