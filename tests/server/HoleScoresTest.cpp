// The scores that the server believes: up to what the hole can give, and not a point more.
#include <limits>
#include <map>

#include "messages/ScoreChecksum.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/HoleLimits.h"

using namespace testing;

namespace {

constexpr int LIFE = 0;
constexpr int RUDORODA = 1002;
constexpr int CARD_CHANGER = 1011;

class HoleScores : public ServerFixture {
protected:
    int greatest(int holeId, server::HoleLimits::Uses uses = {}) {
        const server::Registry registry(options);
        return server::HoleLimits(registry).greatestScore(holeId, uses);
    }

    // A finished game with no stars, so that only its score is in question.
    int endWith(int holeId, int score, const std::map<int, int>& used = {}, const std::vector<int>& bought = {}) {
        give(LIFE, 1);
        send(gameStart(holeId));
        msg::GameEnd end = gameEnd(holeId, 0, score);
        end.set_met_objective(true);
        for (const auto& [item, count] : used) {
            msg::InventoryItem& use = *end.mutable_stats()->add_powerups_used();
            use.set_item_id(item);
            use.set_quantity(count);
        }
        for (const int item : bought) end.add_items_purchased(item);
        msg::setChecksum(end, score);
        return errorOf(end);
    }
};

// The best that the drive's bot made with the buffs on a card's points, a tableau's, the pile's and the pile's size
// running, in two to six games of each hole: where the greatest stands nearest to it (3, 41), where it made most
// (181), and others.
TEST_F(HoleScores, TheBestPlayFoundIsTakenAndAPointOverTheGreatestIsNot) {
    const struct {
        int hole, best;
    } holes[] = {{1, 28'650}, {3, 88'800}, {9, 143'050}, {41, 87'800}, {181, 217'900}, {1181, 194'350}};
    reach(1200);
    for (const auto& [hole, best] : holes) {
        const int most = greatest(hole);
        EXPECT_EQ(endWith(hole, best), NO_ERROR_REPLY) << hole;
        EXPECT_EQ(endWith(hole, most), NO_ERROR_REPLY) << hole;
        EXPECT_EQ(endWith(hole, most + 1), msg::ErrorReply::CHEAT) << hole;
        // Each card cleared in one drive at the richest rate still makes no more than this.
        EXPECT_LT(most, 20 * best) << hole;
    }
    EXPECT_EQ(endWith(1, 1'000'000), msg::ErrorReply::CHEAT) << "once believed";
}

// A card taken back after its mode ended takes off less than it gave, and a card changed into a lucky bounce fills
// the pile: the report's uses allow for them, and no more.
TEST_F(HoleScores, PowerUpsUsedAddWhatTheyCan) {
    reach(100);
    const int most = greatest(60);
    const int taken = greatest(60, {.undos = 3});
    const int changed = greatest(60, {.changes = 3});
    EXPECT_GT(taken, most);
    EXPECT_GT(changed, most);
    EXPECT_EQ(endWith(60, taken, {{RUDORODA, 3}}), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(60, taken, {{RUDORODA, 2}}), msg::ErrorReply::CHEAT);
    EXPECT_EQ(endWith(60, changed, {{CARD_CHANGER, 3}}), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(60, changed + 1, {{CARD_CHANGER, 3}}), msg::ErrorReply::CHEAT);
    // The game lists the card changer's uses only among the bought units that the hole used.
    give(CARD_CHANGER, 3);
    EXPECT_EQ(endWith(60, changed, {}, {CARD_CHANGER, CARD_CHANGER, CARD_CHANGER}), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(60, changed + 1, {}, {CARD_CHANGER, CARD_CHANGER, CARD_CHANGER}), msg::ErrorReply::CHEAT);
    EXPECT_EQ(greatest(60, {.undos = 1 << 30}), std::numeric_limits<int>::max()) << "beyond any count of cards";
    // Before lucky bounces come into the game, a changed card adds nothing to the pile.
    EXPECT_EQ(greatest(10, {.changes = 3}), greatest(10));
}

// The daily hole is one of those that take turns, and the largest of them bounds it; a tournament's hole is packaged.
TEST_F(HoleScores, HolesOfOtherKindsAreBoundedByWhatTheyDeal) {
    reach(100);
    const int daily = greatest(server::DAILY_HOLE);
    EXPECT_LT(daily, 2 * greatest(1000000)) << "no longer measured as full decks";
    EXPECT_LT(greatest(1000034), greatest(1999999)) << "a packaged tournament hole is smaller than full decks";
    EXPECT_EQ(endWith(server::DAILY_HOLE, daily), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(server::DAILY_HOLE, daily + 1), msg::ErrorReply::CHEAT);
}

// The settings that the server gives the game change what a hole deals and what its cards are worth.
TEST_F(HoleScores, FollowsTheServersSettings) {
    const int packaged = greatest(5);
    const int withHole1 = greatest(1);
    const ScratchFolder scratch;
    options.packagedFolder =
        scratch.packagedWithSettings(R"({"Holes.5.layouts": [945, 946, 947], "CardPointsStreakMultiplier": 50})");
    restart();
    const int changed = greatest(5);
    EXPECT_GT(changed, withHole1) << "the layouts of hole 1 at a richer drive";
    EXPECT_NE(changed, packaged);
    ASSERT_TRUE(signIn(credentials("ann")).success());
    reach(6);
    EXPECT_EQ(endWith(5, changed), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(5, changed + 1), msg::ErrorReply::CHEAT);
}

// A hole's draw pile is set by the name that the game takes it by; the names of a hole's record, and its helper cards,
// which the game takes no setting of, change nothing.
TEST_F(HoleScores, ReadsAHolesFieldsByTheNamesThatTheGameTakes) {
    const int packaged = greatest(5);
    const struct {
        const char* settings;
        bool changes;
    } cases[] = {{R"({"Holes.5.drawPileCount": 104})", true},
                 {R"({"Holes": {"5": {"drawPileCount": 104}}})", true},
                 {R"({"Holes.5.draw_pile_count": 104, "Holes.5.bonus_cards": [5, 5, 5]})", false},
                 {R"({"Holes.5.bonusCards": [5, 5, 5]})", false}};
    for (const auto& [settings, changes] : cases) {
        SCOPED_TRACE(settings);
        const ScratchFolder scratch;
        options.packagedFolder = scratch.packagedWithSettings(settings);
        restart();
        EXPECT_EQ(greatest(5) != packaged, changes);
    }
}

// A score on a star's line earns that star, as the game counts it, and a point below it does not.
TEST_F(HoleScores, AScoreOnAStarsLineEarnsThatStar) {
    const ScratchFolder scratch;
    options.packagedFolder = scratch.packagedWithSettings(R"({"Holes.5.starCriteria": [10000, 20000, 30000]})");
    restart();
    ASSERT_TRUE(signIn(credentials("ann")).success());
    reach(5);
    const struct {
        int score, stars, error;
    } ends[] = {{9'999, 1, msg::ErrorReply::CHEAT},  {10'000, 1, NO_ERROR_REPLY},
                {19'999, 2, msg::ErrorReply::CHEAT}, {20'000, 2, NO_ERROR_REPLY},
                {29'999, 3, msg::ErrorReply::CHEAT}, {30'000, 3, NO_ERROR_REPLY}};
    for (const auto& [score, stars, error] : ends) {
        SCOPED_TRACE(score);
        give(LIFE, 1);
        send(gameStart(5));
        msg::GameEnd end = gameEnd(5, stars, score);
        msg::setChecksum(end, score);
        EXPECT_EQ(errorOf(end), error);
    }
}

// Under the full deck's rules only the pile left after the last stroke pays, at the rising rate. Where it carries over
// from stroke to stroke, it holds what each deck left: hole 3, given five strokes of 12, 10, 12, 12 and 10 cards, ends
// with 199 cards on the pile when each stroke turns one card and clears its tableau in one drive; a buff doubles them.
TEST_F(HoleScores, UnderTheFullDecksRulesTheLastPileIsPaidWhateverItHolds) {
    const auto pileOf = [](int cards) { return 2 * (250 * cards + 125 * cards * (cards + 1)); };
    // Each card at the plain rate, all five tableaux cleared.
    const int cleared = 56 * 100 + 5 * 500;
    const ScratchFolder scratch;
    options.packagedFolder = scratch.packagedWithSettings(R"({"Setting52Card_Force52CardDeck": true,
        "Setting52Card_CarryOverDrawPile": true, "Holes.3.layouts": [951, 963, 964, 951, 963]})");
    restart();
    ASSERT_TRUE(signIn(credentials("ann")).success());
    reach(4);
    EXPECT_EQ(endWith(3, cleared + pileOf(199)), NO_ERROR_REPLY);
    EXPECT_EQ(endWith(3, greatest(3) + 1), msg::ErrorReply::CHEAT);
}

} // namespace
