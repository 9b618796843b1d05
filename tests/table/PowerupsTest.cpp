// What each power-up does to the table, and what it leaves alone.
#include "base/SeededRand.h"
#include "glimmet/GlimStage.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/items/DispensePowerupCards.h"
#include "pelmo/table/offers/Plus5CardsDialog_v2.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogTutorial_v2.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/CardsGoneWild.h"
#include "pelmo/table/powerups/Shuffle.h"
#include "platform/Random.h"
#include "support/EvenDraws.h"
#include "support/LogCapture.h"
#include "table/HandLaidTable.h"
#include "zeph/TimeMan.h"

#include <numeric>
#include <set>

using namespace PremiumItems;

namespace {

// Runs power-ups, and the dialogs and dispensers around them, on a hand-laid table and compares
// cards, piles and taps with what was there before. A test lays its cards, calls use() for a whole
// turn, or arm() and onCardHit() to choose the moment of the tap, and lets the game clock run. The
// callback given at the start raises handBacks, the shared sign that a power-up or dispense is
// over. arm() replaces both the power-up and the count.
class PowerupUse : public HandLaidTable {
protected:
    // The count goes back to zero before start(), so it tells of this use alone. The wait runs
    // before any tap; a short one lets a test tap while the power-up is still coming up.
    void arm(int itemID, double thenWait = 0.3) {
        PlayerItems::addItemToInventory(itemID);
        handBacks = 0;
        powerup = PremiumPowerupBase::create(itemID);
        powerup->start([this] { ++handBacks; });
        advanceSeconds(thenWait);
    }

    // An empty card serves a power-up that needs no target. ASSERT_TRUE leaves only this helper,
    // so after a failure the calling test goes on. The last second gives moves still under way
    // time to end.
    void use(int itemID, const Ref<GameCard>& card = {}) {
        arm(itemID);
        powerup->onCardHit(card);
        ASSERT_TRUE(runUntil([this] { return handBacks == 1; }));
        advanceSeconds(1);
    }

    // The cards are all fives on a discard of 10, so none fits by rank. They stand 45 apart: slot
    // 14 is at 100 + 45 * 14 = 730.
    void layRow(size_t count) {
        std::vector<Slot> slots;
        for (size_t index = 0; index < count; ++index)
            slots.push_back({5, 100 + 45.0 * static_cast<double>(index), 300});
        lay(10, slots);
    }

    Ref<PremiumPowerupBase> powerup;
    int handBacks = 0;
};

TEST_F(PowerupUse, DisarmingAnyOfThemLeavesTheTableAsItWas) {
    lay(4, {{5, 100, 300}, {9, 300, 300, {}, HazardKind::Rough}, helper(BONUS_WORM, 500, 300), {2, 700, 300}});
    // The 5 goes onto the 4, so that there is also a played card to disturb. The five seconds let
    // it come to rest, since the states are compared as exact doubles.
    play(0, 5);
    // One flat list of doubles lets a single comparison cover everything. The child count of the
    // card stage shows up anything left behind that is not among the listed cards.
    const auto snapshot = [this] {
        std::vector<double> state{static_cast<double>(board->PlayedPile.size())};
        CardList shown = board->tableauCards();
        shown.insert(shown.end(), {board->CurrentDiscard, board->VisibleDiscard});
        for (const auto& card : shown) {
            state.insert(state.end(),
                         {card->x(), card->y(), card->rotation(), card->scaleX(), card->offsetX(), 1.0 * card->Suit,
                          1.0 * card->Value, 1.0 * card->interactive(), card->stage() ? 1.0 : 0.0});
        }
        state.push_back(board->CardStage->numChildren());
        return state;
    };
    const auto before = snapshot();
    for (const int itemID : {1002, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011}) {
        arm(itemID, 0.35);
        // Without this check, a power-up that had not yet touched anything would pass the
        // comparison below for nothing.
        EXPECT_NE(snapshot(), before) << itemID;
        powerup->stop();
        advanceSeconds(1);
        // A second stop must do nothing: it may neither move a card nor hand back again, so the
        // count stays 1.
        powerup->stop();
        EXPECT_EQ(snapshot(), before) << itemID;
        EXPECT_EQ(handBacks, 1) << itemID;
    }
    EXPECT_FALSE(MegaPowerup::isCurrentlyActive());
}

TEST_F(PowerupUse, TheMulliganBringsBackThePlayedCardAndTheDiscard) {
    lay(4, {{5, 100, 300}});
    play(0);
    use(ITEMID_RUDORODA);
    // The board counts one card more than the laid slots: one slot gives 2 here, and two slots
    // give 3 in the test with two piles.
    EXPECT_EQ(board->CardsOnBoard, 2);
    EXPECT_EQ(board->VisibleDiscard->Value, 4);
    EXPECT_TRUE(board->VisibleDiscard->stage());
    EXPECT_TRUE(board->CanDraw);
    EXPECT_FALSE(PremiumPowerupBase::create(ITEMID_RUDORODA)->canPlayCard());
}

TEST_F(PowerupUse, DeFuserAndGreatShotChangeOnlyTheTappedCard) {
    lay(1, {helper(BONUS_WORM, 100, 300), helper(BONUS_WORM, 300, 300), {9, 500, 300, {}, HazardKind::Rough}});
    use(ITEMID_DEFUSER, cards[0]);
    EXPECT_TRUE(cards[0]->hasPlayingSuit());
    EXPECT_EQ(cards[0]->scaleX(), 1);
    // powerup still points to the spent De-Fuser, so this is a late tap, which must leave the
    // other helper as it is.
    powerup->onCardHit(cards[1]);
    advanceSeconds(1);
    EXPECT_EQ(cards[1]->Suit, SUIT_BONUS);

    use(ITEMID_GREATSHOT, cards[2]);
    EXPECT_EQ(cards[2]->Suit, SUIT_BONUS);
    EXPECT_FALSE(cards[2]->hasHazard());
}

// Every draw of it, not one: a face-down helper card, which changes at once, De-Fused again and again.
TEST_F(PowerupUse, TheDeFuserMakesEachRankAndSuitAsOftenAsTheOthers) {
    lay(1, {{.value = BONUS_WORM, .x = 100, .y = 300, .facedown = true, .suit = SUIT_BONUS}});
    board->PlayRand = std::make_shared<SeededRand>(72);
    std::vector<int> ranks;
    std::vector<int> suits;
    for (int round = 0; round < NUM_RANKS * 200; ++round) {
        cards[0]->setValue(BONUS_WORM, SUIT_BONUS);
        arm(ITEMID_DEFUSER, 0);
        powerup->onCardHit(cards[0]);
        ASSERT_TRUE(runUntil([this] { return handBacks == 1; }));
        ranks.push_back(cards[0]->Value);
        suits.push_back(cards[0]->Suit);
    }
    EXPECT_TRUE(drawnEvenly(ranks, 1, NUM_RANKS));
    EXPECT_TRUE(drawnEvenly(suits, SUIT_CLUBS, SUIT_HEARTS));
}

// A sparkle more or less is a draw more or less from the general stream: what the table decides must not follow it.
TEST_F(PowerupUse, NoDrawOfTheGeneralStreamChangesWhatTheTableDecides) {
    const auto decisions = [this](int sparkles) {
        // Both runs seed the stream alike and start the hole before the extra draws, so they
        // differ only in how far the stream has moved on. A choice that read from it afterwards
        // would read other numbers after three draws than after none.
        platform::Random::seed(5);
        board = Table::startHole(TestHole{{"KS"}});
        lay(4, {{5, 100, 300}, {9, 300, 300}, {2, 500, 300}, {11, 700, 300}, {7, 900, 300}});
        for (int draw = 0; draw < sparkles; ++draw) platform::Random::next();
        constexpr int PICKS = 8;
        std::vector<int> made;
        made.reserve(PICKS);
        for (int pick = 0; pick < PICKS; ++pick) made.push_back(board->getRandomUncoveredCard()->Value);
        board->addCardsToDrawPile(6);
        advanceSeconds(2);
        for (int index = 0; index < board->Draw->length(); ++index) {
            const DeckCard& card = *board->Draw->getCardAt(index);
            made.push_back(card.Value * 10 + card.Suit);
        }
        use(ITEMID_DEFUSER, cards[1]);
        made.push_back(cards[1]->Value * 10 + cards[1]->Suit);
        return made;
    };
    EXPECT_EQ(decisions(0), decisions(3));
}

// Each card left on the table takes the suit and value of another of them, and nothing else: a card played before
// gives none, and every card keeps its place, its face down or up, its hazard, locks and covers.
TEST_F(PowerupUse, ShuffleKeepsPlacesAndFacesAndGivesNoHazardAHelper) {
    // Slot 0 has a hazard, 1 and 2 are helpers, 3 lies over the face-down 4, and 5 gets a
    // rotation, so that hazard, covers, faces and rotation all have something to lose. The 11 fits
    // the 10 and is played, to be the card that gives nothing.
    lay(10, {{2, 100, 200, {}, HazardKind::Rough},
             helper(BONUS_WORM, 250, 300),
             helper(BONUS_VAVE, 400, 400),
             {7, 550, 300, {4}},
             {.value = 8, .x = 550, .y = 360, .facedown = true},
             {.value = 9, .x = 700, .y = 300, .suit = SUIT_HEARTS},
             {11, 850, 300}});
    cards[5]->setRotation(30);
    play(6);
    using Identity = std::pair<int, int>;
    const auto identity = [](const Ref<GameCard>& card) { return Identity{card->Suit, card->Value}; };
    const auto onTheTable = [&] {
        std::multiset<Identity> all;
        for (const auto& card : board->tableauCards()) all.insert(identity(card));
        return all;
    };
    const auto kept = [](const Ref<GameCard>& card) {
        return std::tuple(card->x(), card->y(), card->rotation(), card->Facedown, static_cast<int>(card->HazardType),
                          card->isLocked(), card->CoverCount, card->Covering, card->IsPlayed);
    };
    std::vector<Identity> identities;
    std::vector<decltype(kept(cards[0]))> states;
    for (const auto& card : cards) {
        identities.push_back(identity(card));
        states.push_back(kept(card));
    }
    const auto before = onTheTable();
    ASSERT_EQ(before.size(), 7U);
    // Were the played card's suit and value also on the table, a shuffle that wrongly dealt them
    // out again could not be told apart.
    ASSERT_EQ(before.count(identities[6]), 0U);
    // Cards with a hazard choose first, and take a helper only when nothing else is left: here, their own.
    SeededRand generator(1);
    for (int round = 0; round < 200; ++round) {
        ASSERT_NE(Shuffle::plan(board->tableauCards(), generator).front().Suit, SUIT_BONUS);
        const std::vector<ShuffleData> hazardAndHelpers = Shuffle::plan({cards[0], cards[1], cards[2]}, generator);
        ASSERT_EQ(hazardAndHelpers.front().Card, cards[0]);
        ASSERT_EQ(Identity(hazardAndHelpers.front().Suit, hazardAndHelpers.front().Value), identities[0]);
    }

    use(ITEMID_SHUFFLE);
    EXPECT_EQ(onTheTable(), before);
    int same = 0;
    for (size_t slot = 0; slot < cards.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(kept(cards[slot]), states[slot]);
        if (slot != 6) same += identity(cards[slot]) == identities[slot] ? 1 : 0;
    }
    EXPECT_LE(same, 1) << "cards that kept their own suit and value";
    EXPECT_EQ(identity(cards[6]), identities[6]);
    EXPECT_NE(cards[0]->Value, 2);
    EXPECT_NE(cards[0]->Suit, SUIT_BONUS);
}

// A card chooses among all the others alike: the first to choose, one with a hazard, over every plan.
TEST_F(PowerupUse, ShuffleGivesACardAnyOtherAsOftenAsTheRest) {
    lay(10, {{2, 100, 300, {}, HazardKind::Rough}, {3, 250, 300}, {4, 400, 300}, {5, 550, 300}, {6, 700, 300}});
    // Only the five laid cards go into the plan. The first holds the 2 and can take 3, 4, 5 or 6,
    // so 4 * 250 = 1000 plans give each about 250 times.
    const CardList tableau(cards.begin(), cards.begin() + 5);
    SeededRand generator(72);
    std::vector<int> taken;
    for (int round = 0; round < 4 * 250; ++round) {
        const std::vector<ShuffleData> plan = Shuffle::plan(tableau, generator);
        ASSERT_EQ(plan.front().Card, cards[0]);
        taken.push_back(plan.front().Value);
    }
    EXPECT_TRUE(drawnEvenly(taken, 3, 6));
}

// With both piles open the mulligan takes a card back from the pile it went to, and the joker lies on the main pile,
// takes there a card that fits neither, and leaves it as it was when disarmed; the second pile keeps its own card.
TEST_F(PowerupUse, WithTwoPilesTheMulliganAndTheJokerKeepToTheirPile) {
    lay(4, {{11, 100, 300}, {2, 300, 300}});
    openSecondPile(10);
    const Ref<GameCard> main = board->CurrentDiscard;
    const Ref<GameCard> second = board->CurrentDiscard2;
    play(0);
    // The first pair of piles() is the main pile, the second pair the other one. The 11 fits the
    // 10 but not the 4, so it lands on the second pile.
    ASSERT_EQ(piles(), std::tuple(main, main, cards[0], cards[0]));
    use(ITEMID_RUDORODA);
    EXPECT_EQ(piles(), std::tuple(main, main, second, second));
    EXPECT_EQ(board->CardsOnBoard, 3);

    arm(ITEMID_JOKER, 0.5);
    const Ref<GameCard> joker = board->CurrentDiscard;
    ASSERT_TRUE(joker->isJoker());
    EXPECT_EQ(piles(), std::tuple(joker, joker, second, second));
    // With two piles open this is the main pile's place, despite the 2 in the constant's name. The
    // half second of waiting lets the joker arrive, as its position is compared exactly.
    EXPECT_EQ(joker->position(), (Point{GameBoard::DOUBLEDISCARD2_X, GameBoard::DECK_Y}));
    powerup->stop();
    advanceSeconds(1);
    EXPECT_EQ(piles(), std::tuple(main, main, second, second));

    use(ITEMID_JOKER, cards[1]);
    EXPECT_EQ(piles(), std::tuple(cards[1], cards[1], second, second));
}

TEST_F(PowerupUse, FlipsideSparesLockedCardsUntilAntiHazardHasFreedThem) {
    lay(1, {{5, 100, 300}, {6, 300, 300, {}, HazardKind::Water}, {7, 500, 300, {}, HazardKind::None, Slots{1}}});
    use(ITEMID_FLIPSIDE);
    EXPECT_EQ(cards[0]->Suit, SUIT_DIAMONDS);
    EXPECT_EQ(cards[2]->Suit, SUIT_CLUBS);

    // The hazard of slot 1 goes, and with it the lock it held on slot 2. The next flip then
    // reaches both outer cards: the first goes from diamonds to spades, the last from clubs to
    // diamonds.
    use(ITEMID_ANTIHAZARD);
    EXPECT_FALSE(cards[1]->hasHazard());
    EXPECT_TRUE(cards[2]->interactive());
    use(ITEMID_FLIPSIDE);
    EXPECT_EQ(cards[0]->Suit, SUIT_SPADES);
    EXPECT_EQ(cards[2]->Suit, SUIT_DIAMONDS);
}

TEST_F(PowerupUse, AnyCardPlaysOnAJokerThatIsStillRising) {
    lay(1, {{7, 100, 300}});
    arm(ITEMID_JOKER, 0.05);
    powerup->onCardHit(cards[0]);
    advanceSeconds(1);
    EXPECT_EQ(board->VisibleDiscard, cards[0]);
    EXPECT_TRUE(board->PlayedPile.end()[-2]->isJoker());
}

TEST_F(PowerupUse, BullseyeClearsRoughAndCostsNoDiscard) {
    // The 9 covers slot 0, so clearing it must make the 5 clickable. The pile is copied before the
    // use, to show that the cleared card was not added to it.
    lay(1, {{5, 100, 300}, {9, 100, 330, {0}, HazardKind::Rough}});
    const CardList pile = board->PlayedPile;
    use(ITEMID_BULLSEYE, cards[1]);
    EXPECT_EQ(left(), Slots{0});
    EXPECT_TRUE(cards[0]->Clickable);
    EXPECT_GT(board->ScoreBase(), 0);
    EXPECT_EQ(board->PlayedPile, pile);
}

TEST_F(PowerupUse, TheRampageZapsTwelveCardsEvenWhenArmedAsTheLastOneLeaves) {
    layRow(15);
    arm(ITEMID_MEGA, 2);
    powerup->stop();
    EXPECT_EQ(left().size(), 15U);
    // No time passes after stop(), so this rampage starts while the stopped one is still leaving.
    // It must still take its full 12 of the 15 cards, which leaves 3.
    use(ITEMID_MEGA);
    EXPECT_EQ(left().size(), 3U);
    EXPECT_FALSE(MegaPowerup::isCurrentlyActive());
}

TEST_F(PowerupUse, CardsGoneWildPlaysAnyTenCards) {
    layRow(11);
    // The type is set before start(), whose arguments do not name it. No 5 fits by rank here, so
    // ten accepted plays show the mode at work; after the tenth it hands back, and the eleventh
    // card is refused.
    MegaPowerup::setType(MegaPowerup::TYPE_CARDS_GONE_WILD);
    MegaPowerup::start(1, [this] { ++handBacks; });
    for (size_t slot = 0; slot < 10; ++slot) play(slot, 0.2);
    EXPECT_EQ(handBacks, 1);
    EXPECT_FALSE(board->cardClicked(cards[10]));
}

TEST_F(PowerupUse, ExtraCardsReachTheDrawPile) {
    const int before = board->Draw->length();
    Buffs::addBonusCardsToDrawPile(3);
    advanceSeconds(1.6);
    EXPECT_EQ(board->Draw->length(), before + 3);

    PlayerItems::addItemToInventory(ITEMID_PLUS5, 2);
    Plus5CardsDialog_v2::showOffer();
    advanceSeconds(1);
    tapElement("inst_button");
    advanceSeconds(2);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(ITEMID_PLUS5), 1);
    EXPECT_EQ(board->Draw->length(), before + 3 + 5 - 1);
}

TEST_F(PowerupUse, ATutorialGivesOneFreeUnitHoweverOftenItIsClosed) {
    Settings::TutorialBits = 0;
    const auto tutorial = StoreInHoleBottomDialogTutorial_v2::show(ITEMID_SHUFFLE);
    advanceSeconds(1);
    tutorial->close();
    // The second close comes before the clock moves, so it meets a dialog that has had no time to
    // go away, and must not give another unit.
    tutorial->close();
    advanceSeconds(1);
    EXPECT_EQ(PlayerItems::getInventoryItemFreeCount(ITEMID_SHUFFLE), 1);
}

TEST_F(PowerupUse, ThePauseDialogTakesTapsWhileTheDispenseWaitsForIt) {
    make<DispensePowerupCards>(std::vector{ITEMID_SHUFFLE}, std::vector{3},
                               DispenseOptions{.onComplete = [this] { ++handBacks; }});
    advanceSeconds(0.2);
    // As the pause dialog does it.
    TimeMan::pause();
    board->onPause();
    // A running dispense keeps taps off the stage. Pausing has to give them back, or the dialog
    // could not be used to resume, and resuming takes them away again until the dispense ends.
    EXPECT_TRUE(stage->interactive());
    advanceSeconds(5);
    EXPECT_EQ(handBacks, 0);

    board->onResume();
    TimeMan::unpause();
    EXPECT_FALSE(stage->interactive());
    advanceSeconds(5);
    EXPECT_EQ(handBacks, 1);
    EXPECT_TRUE(stage->interactive());
    // A finished dispense must no longer answer pause or resume, or the stage would stay blocked
    // with nothing left to free it.
    board->onPause();
    board->onResume();
    EXPECT_TRUE(stage->interactive()) << "once it is over";
}

// A purchase that a tap made just before the pause dialog came up over its offer is dealt once play resumes, and
// until then the dialog that resumes it takes taps.
TEST_F(PowerupUse, ADispenseBegunUnderThePauseDialogWaitsForItWithoutTakingItsTaps) {
    TimeMan::pause();
    board->onPause();
    make<DispensePowerupCards>(std::vector{ITEMID_SHUFFLE}, std::vector{3},
                               DispenseOptions{.onComplete = [this] { ++handBacks; }});
    EXPECT_TRUE(stage->interactive());
    advanceSeconds(5);
    EXPECT_EQ(handBacks, 0);

    board->onResume();
    TimeMan::unpause();
    EXPECT_FALSE(stage->interactive());
    advanceSeconds(5);
    EXPECT_EQ(handBacks, 1);
    EXPECT_TRUE(stage->interactive());
}

TEST_F(PowerupUse, TheDispenserCountsEveryTokenAndSkipsAnItemWithoutAPicture) {
    struct Counter : TopBar {
        void incrementTokens(int count) override { arrivals.push_back(count); }
        std::vector<int> arrivals;
    } counter;
    TopBar::plug(counter);
    const LogCapture log;
    // Two quantities stand against three items, so the last has none of its own. The 45 tokens
    // come in 23 arrivals, as 22 twos and a one would, and must still add up to 45.
    make<DispensePowerupCards>(std::vector{ITEMID_PLUS5, ITEMID_TOKENS, ITEMID_SHUFFLE}, std::vector{1, 45},
                               DispenseOptions{.onComplete = [this] { ++handBacks; }});
    EXPECT_FALSE(stage->interactive());
    advanceSeconds(6);
    EXPECT_EQ(counter.arrivals.size(), 23U);
    EXPECT_EQ(std::reduce(counter.arrivals.begin(), counter.arrivals.end()), 45);
    EXPECT_TRUE(log.contains("1001"));
    EXPECT_EQ(handBacks, 1);
    EXPECT_TRUE(stage->interactive());
}

// However many units an entry brings, the deck holds fewer than twice twenty icons for it, and what the icons bring to
// the counters adds up to the units, so that a pack of any count deals in moments.
TEST_F(PowerupUse, TheDispenserDealsAFewIconsForAnyCount) {
    struct Counter : TopBar {
        void incrementLives(int count) override { brought += count; }
        void incrementTokens(int count) override { brought += count; }
        void addStars(int count) override { brought += count; }
        int64_t brought = 0;
    } counter;
    TopBar::plug(counter);
    // The icon counts fit one rule: an icon stands for quantity / 20 units, rounded down but at
    // least 1, and a remainder takes one more icon. So 39 gives 39 ones, 40 gives 20 twos, 45
    // gives 22 twos and a one, and 99'999'999 gives 20 icons of 4'999'999 and one of 19.
    const struct {
        int item;
        int quantity;
        int icons;
    } cases[] = {
        {ITEMID_SHUFFLE, 3, 3},        {ITEMID_SHUFFLE, 39, 39},        {ITEMID_SHUFFLE, 40, 20},
        {ITEMID_SHUFFLE, 100'000, 20}, {ITEMID_LIFE, 100'000, 20},      {ITEMID_STAR, 2'147'483'647, 21},
        {ITEMID_TOKENS, 45, 23},       {ITEMID_TOKENS, 99'999'999, 21},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(testing::Message() << given.item << " x" << given.quantity);
        counter.brought = 0;
        handBacks = 0;
        const auto dispenser = make<DispensePowerupCards>(std::vector{given.item}, std::vector{given.quantity},
                                                          DispenseOptions{.onComplete = [this] { ++handBacks; }});
        const auto deck = dispenser->getChildAt(0).as<GlimElementContainer>();
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->numChildren(), given.icons);
        ASSERT_TRUE(runUntil([this] { return handBacks == 1; }));
        // Shuffles reach none of the counters, so they have no sum to check.
        if (given.item != ITEMID_SHUFFLE) {
            EXPECT_EQ(counter.brought, given.quantity);
        }
        advanceSeconds(1);
    }
}

} // namespace
