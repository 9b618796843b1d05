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
#include "platform/InputEvents.h"
#include "support/UiFixture.h"

#include <limits>

#include <fmt/format.h>

namespace {

constexpr int32_t INT_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_HIGH = std::numeric_limits<int32_t>::max();
constexpr int SPINS = 3;
// The longest that a spin takes: ten stops, each a turn and a pause, and a win counted in fifty steps of 0.2 s after
// a second.
constexpr double LONGEST_SPIN = 10 * (4 + 1.5) + 1 + 50 * 0.2 + 3;

msg::Prize prize(int type, int quantity, int itemID = 0) {
    msg::Prize made;
    made.set_type(type);
    made.set_quantity(quantity);
    if (itemID != 0) made.set_item_id(itemID);
    return made;
}

// The number that a sign shows, without the grouping of its figures and the factor's "x".
int number(const std::string& shown) {
    std::string figures;
    std::ranges::copy_if(shown, std::back_inserter(figures), [](char each) { return std::isdigit(each); });
    return figures.empty() ? -1 : std::stoi(figures);
}

// What a spin showed on its way to the end.
struct Seen {
    // Each multiplier that the sign showed, once for each time it came.
    std::vector<int> multipliers;
    // The times that the wheel came to rest.
    int stops = 0;
    bool ended = false;
};

class WheelAnswers : public WithUi<ScriptedFixture> {
protected:
    virtual bool holdsDailySpin() const { return false; }

    void SetUp() override {
        TolvanePelmo::GameBackground = TolvanePelmo::GameStage->getLayerBase()->addChild(make<Background>());
        Background::init();
        Background::setGameBackground("textures/holes/background_skeeters.jpg");
        Background::goTo(Background::GAME, {});
        openSession();
        GameSettings::SpinEnabled = true;
        PlayerItems::setHasDailySpin(holdsDailySpin());
        PlayerItems::setSpinCount(SPINS);
        DailySpin::showDailySpin();
        ASSERT_TRUE(runUntil(&idle, 10)) << "the wheel does not open";
    }

    // The free wheel, while the daily spin is held and until it has made way for the paid one.
    static Ref<Wheel> wheel() {
        const auto free = DailySpin::Instance->getChildByName("freeWheel");
        return (free ? free : DailySpin::Instance->getChildByName("paidWheel")).as<Wheel>();
    }
    static Ref<GlimElement> backButton() { return DailySpin::Instance->getChildByName("backToGame"); }
    static std::string shown(std::string_view name) {
        return DailySpin::Instance->findChildByName(name).as<GlimText>()->text();
    }

    // The back button comes back only when the screen has returned to waiting for a spin.
    static bool idle() { return DailySpin::Instance && backButton()->interactive() && !wheel()->rotating(); }

    static msg::ClaimSpinReply answer(const std::vector<msg::Prize>& stops, const msg::Prize& total) {
        msg::ClaimSpinReply made;
        for (const msg::Prize& stop : stops) *made.mutable_spin()->add_spin_sequence() = stop;
        *made.mutable_spin()->mutable_spin_total() = total;
        return made;
    }

    // Spins with that answer until the wheel waits again.
    Seen spinWith(const msg::ClaimSpinReply& answer) {
        server.script({ScriptedServer::reply(answer)});
        tapElement("spin");
        EXPECT_TRUE(wheel()->rotating()) << "the wheel does not turn";
        Seen seen;
        bool turning = true;
        seen.ended = runUntil(
            [&] {
                if (const int multiplier = number(shown("inst_multiplier"));
                    seen.multipliers.empty() || seen.multipliers.back() != multiplier)
                    seen.multipliers.push_back(multiplier);
                if (turning && !wheel()->rotating()) ++seen.stops;
                turning = wheel()->rotating();
                return idle();
            },
            LONGEST_SPIN);
        EXPECT_TRUE(seen.ended) << "the spin does not end, with the multiplier at " << shown("inst_multiplier");
        return seen;
    }
};

TEST_F(WheelAnswers, EverySpinEndsOnWhatTheWheelCanShowAndTheScreenCanBeLeft) {
    using msg::Prize;
    const struct Case {
        const char* what;
        std::vector<msg::Prize> stops;
        msg::Prize total;
        int mostMultiplier;
    } cases[] = {
        {"a kind at the low end", {prize(INT_LOW, 500)}, prize(INT_LOW, 500), 1},
        {"a kind at the high end", {prize(INT_HIGH, INT_HIGH)}, prize(INT_HIGH, INT_HIGH), 1},
        {"a huge multiplier",
         {prize(Prize::MULTIPLIER, INT_HIGH), prize(Prize::COINS, 500)},
         prize(Prize::COINS, INT_HIGH),
         9'999'999},
        {"multipliers without end", std::vector(1000, prize(Prize::MULTIPLIER, 5)), prize(Prize::COINS, 2500),
         9'765'625},
        {"a negative multiplier and win",
         {prize(Prize::MULTIPLIER, INT_LOW), prize(Prize::COINS, INT_LOW)},
         prize(Prize::COINS, INT_LOW),
         1},
        {"spins without end", {prize(Prize::SPINS, INT_HIGH)}, prize(Prize::SPINS, INT_HIGH), 1},
        {"negative spins", {prize(Prize::SPINS, INT_LOW)}, prize(Prize::SPINS, INT_LOW), 1},
        {"an item that is none", {prize(Prize::ITEM, INT_HIGH, INT_LOW)}, prize(Prize::ITEM, INT_HIGH, INT_LOW), 1},
        {"no stops", {}, prize(Prize::COINS, INT_HIGH), 1},
    };
    for (const Case& spin : cases) {
        SCOPED_TRACE(spin.what);
        PlayerItems::setSpinCount(SPINS);
        const Seen seen = spinWith(answer(spin.stops, spin.total));
        EXPECT_LE(std::ranges::max(seen.multipliers), spin.mostMultiplier);
        EXPECT_EQ(shown("inst_multiplier"), "1x");
        EXPECT_GE(PlayerItems::getTokens(), 0);
        EXPECT_LE(PlayerItems::getTokens(), 9'999'999);
        EXPECT_GE(PlayerItems::getSpinCount(), 0);
        EXPECT_LE(PlayerItems::getSpinCount(), SPINS - 1 + 999);
        EXPECT_TRUE(alerts.popups.empty()) << "a spin asks nothing of the player";
    }
    tapElement("backToGame");
    EXPECT_FALSE(DailySpin::Instance);
}

// The wheel stops once for each stop of the answer, and its sign multiplies by each multiplier as it came, whether or
// not the wheel has a picture for it; then it counts the win into the total, one unit of the multiplier at a time, a
// larger one in fifty steps, and the total grows by the win.
TEST_F(WheelAnswers, EveryStopIsShownAndMultipliesByItsOwnFactor) {
    using msg::Prize;
    const auto countDown = [](int from, int step = 1) {
        std::vector<int> shown;
        for (int left = from; left > 1; left -= step) shown.push_back(left);
        shown.push_back(1);
        return shown;
    };
    const auto join = [](std::vector<int> first, const std::vector<int>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    const struct Case {
        const char* what;
        std::vector<msg::Prize> stops;
        int win;
        std::vector<int> multipliers;
    } cases[] = {
        {"a multiplier of ten",
         {prize(Prize::MULTIPLIER, 10), prize(Prize::COINS, 500)},
         5000,
         join({1}, countDown(10))},
        {"three multipliers",
         {prize(Prize::MULTIPLIER, 2), prize(Prize::MULTIPLIER, 5), prize(Prize::MULTIPLIER, 3),
          prize(Prize::COINS, 500)},
         15000,
         join({1, 2, 10}, countDown(30))},
        {"a multiplier after a win",
         {prize(Prize::COINS, 500), prize(Prize::MULTIPLIER, 2), prize(Prize::COINS, 1000)},
         2000,
         join({1}, countDown(2))},
        // Counted in fifty steps of 200,000.
        {"a multiplier of 99,998,202",
         {prize(Prize::MULTIPLIER, 99'998'202), prize(Prize::COINS, 500)},
         5000,
         join({1}, countDown(9'999'999, 200'000))},
    };
    for (const Case& spin : cases) {
        SCOPED_TRACE(spin.what);
        PlayerItems::setSpinCount(SPINS);
        const int tokens = PlayerItems::getTokens();
        const int total = number(shown("inst_total"));
        const Seen seen = spinWith(answer(spin.stops, prize(Prize::COINS, spin.win)));
        EXPECT_EQ(seen.stops, std::ssize(spin.stops));
        EXPECT_EQ(seen.multipliers, spin.multipliers);
        EXPECT_EQ(PlayerItems::getTokens(), tokens + spin.win);
        EXPECT_EQ(number(shown("inst_total")), total + spin.win);
    }
}

// A prize of a kind that the game does not know, as a newer server may send, gives nothing and says its kind in the
// log; the stops are shown and the wheel waits for the next spin, with nothing to close.
TEST_F(WheelAnswers, AnUnknownKindGivesNothing) {
    const int tokens = PlayerItems::getTokens();
    const Seen seen = spinWith(answer({prize(msg::Prize::MULTIPLIER, 2), prize(9, 1)}, prize(9, 500, 1)));
    EXPECT_EQ(seen.stops, 2);
    EXPECT_EQ(PlayerItems::getTokens(), tokens);
    EXPECT_EQ(PlayerItems::getSpinCount(), SPINS - 1);
    EXPECT_TRUE(log.contains("unsupported spin prize type 9"));
    EXPECT_TRUE(alerts.popups.empty());
}

// A spin is claimed with the game's build. When it fails, by an error, an answer without a spin or none at all, the
// wheel stops where it stands and waits again, neither the spins nor the tokens have changed, and the player is told
// why the wheel stopped: not taken, or not answered yet.
TEST_F(WheelAnswers, ASpinIsClaimedWithTheBuildAndAFailedOneCostsNothing) {
    const int tokens = PlayerItems::getTokens();
    const struct {
        const char* what;
        Answer failure;
        const char* told;
    } cases[] = {{"an error", ScriptedServer::error(500), "SPIN NOT TAKEN"},
                 {"no spin", ScriptedServer::reply(msg::ClaimSpinReply()), "SPIN NOT TAKEN"},
                 {"no answer", Answer{"", 500}, "NO ANSWER YET"}};
    for (const auto& [what, failure, told] : cases) {
        SCOPED_TRACE(what);
        alerts.popups.clear();
        const auto before = server.received().size();
        // Past its script the server answers with nothing it can be understood by, as "no answer" does.
        server.script({failure});
        tapElement("spin");
        EXPECT_TRUE(runUntil(&idle, 60)) << "the wheel does not come back";
        const auto posts = server.received();
        ASSERT_GT(posts.size(), before);
        const auto* claim = dynamic_cast<const msg::ClaimSpin*>(posts[before].message.get());
        ASSERT_TRUE(claim) << posts[before].message->GetDescriptor()->name();
        EXPECT_EQ(claim->version(), 74766);
        EXPECT_EQ(PlayerItems::getSpinCount(), SPINS);
        EXPECT_EQ(PlayerItems::getTokens(), tokens);
        EXPECT_EQ(shown("inst_thisSpin"), "0");
        ASSERT_EQ(alerts.popups.size(), 1u);
        EXPECT_EQ(alerts.popups[0].title, told);
    }
}

// A press starts a drag only within the ring from 20 to 280 units about the wheel's centre, and a drag starts a spin
// once it has swept 10 degrees about the centre from where it was first moved, in the way of its sweep. The sweeps
// miss the bound by a hundredth of a degree, which the screen's transform would blur.
TEST_F(WheelAnswers, ADragSpinsTheWheelOnceItHasSweptTenDegreesInsideTheRing) {
    constexpr double ON_THE_RING = 150;
    const struct Case {
        double pressedAt;
        double sweep;
        // 1 clockwise, -1 the other way, 0 not at all.
        int turns;
    } cases[] = {{ON_THE_RING, 9.99, 0},
                 {ON_THE_RING, 10.01, 1},
                 {ON_THE_RING, -10.01, -1},
                 {19, 30, 0},
                 {20, 30, 1},
                 {280, 30, 1},
                 {281, 30, 0}};
    PlayerItems::setSpinCount(10);
    const Matrix toStage = DailySpin::Instance->localToGlobalTransform();
    const Point centre = wheel()->position();
    const auto at = [&](double distance, double degrees) {
        return toStage.transform(centre + Point::polar(distance, degrees * M_PI / 180));
    };
    for (const Case& drag : cases) {
        SCOPED_TRACE(fmt::format("pressed {} units out, swept {} degrees", drag.pressedAt, drag.sweep));
        server.script({ScriptedServer::reply(answer({prize(msg::Prize::COINS, 500)}, prize(msg::Prize::COINS, 500)))});
        const auto posts = server.received().size();
        const double before = wheel()->rotation();
        platform::pressPointer(at(drag.pressedAt, 0));
        stepFrames();
        platform::movePointer(at(ON_THE_RING, 0));
        stepFrames();
        platform::movePointer(at(ON_THE_RING, drag.sweep));
        stepFrames(2);
        platform::releasePointer(at(ON_THE_RING, drag.sweep));
        stepFrames();
        const double turned = wheel()->rotation() - before;
        EXPECT_EQ(turned > 0 ? 1 : turned < 0 ? -1 : 0, drag.turns) << "turned " << turned;
        EXPECT_EQ(server.received().size() > posts, drag.turns != 0);
        ASSERT_TRUE(runUntil(&idle, LONGEST_SPIN));
    }
}

class FreeWheelAnswers : public WheelAnswers {
protected:
    bool holdsDailySpin() const override { return true; }
};

// Once the free spin is used, the free wheel makes way for the paid one; the flipper stays as it stands meanwhile,
// however far the free wheel whirls, and the paid wheel is back at full size before the screen waits again.
TEST_F(FreeWheelAnswers, TheFlipperStaysAsItStandsWhileTheWheelsChange) {
    const auto flipper = DailySpin::Instance->getChildByName("flipper");
    server.script({ScriptedServer::reply(answer({prize(msg::Prize::COINS, 1000)}, prize(msg::Prize::COINS, 1000)))});
    tapElement("spin");
    ASSERT_TRUE(runUntil([] { return wheel()->isFree() && wheel()->scaleX() < 1; }, LONGEST_SPIN))
        << "the free wheel does not make way";
    constexpr double BENT = -20;
    flipper->setRotation(BENT);
    double furthest = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (wheel()->isFree() || wheel()->rotating())
                furthest = std::max(furthest, std::abs(flipper->rotation() - BENT));
            return idle();
        },
        5));
    EXPECT_EQ(furthest, 0) << "the flipper moved while the wheels changed";
    EXPECT_FALSE(wheel()->isFree());
    EXPECT_EQ(wheel()->scaleX(), 1);
}

} // namespace
