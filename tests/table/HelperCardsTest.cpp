// Where helper cards are dealt, and what each one clears.
#include "base/SeededRand.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/table/helpers/BonusCard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/modes/LongDrive.h"
#include "table/HandLaidTable.h"

#include <algorithm>

using HelperCards = HandLaidTable;

TEST_F(HelperCards, AreDealtIntoTheMiddleOfStacksAndGiveBackWhatTheyReplace) {
    std::vector<Slot> stack{{1, 300, 100}};
    for (size_t slot = 1; slot < 8; ++slot) stack.push_back({static_cast<int>(slot + 1), 300, 100, {slot - 1}});
    stack[3].hazard = HazardKind::Rough;
    lay(1, stack);

    GameSettings::BonusCardProbs = {1, 1, 1, 1, 1, 0};
    SeededRand generator(7);
    std::vector<int> ranks;
    for (const auto& card : BonusCard::addBonusCards(cards, false, 0, generator, std::vector(9, BONUS_WORM), 1))
        ranks.push_back(card.Value);
    std::ranges::sort(ranks);
    EXPECT_EQ(ranks, (std::vector{2, 3, 5, 6, 7}));
    EXPECT_EQ(std::ranges::count(cards, SUIT_BONUS, &GameCard::Suit), 5);
}

TEST_F(HelperCards, TheExplosiveClearsOneLayerOfADiscAndOnlyMowsRough) {
    lay(1, {{5, 300, 260},
            {5, 300, 280, {0}},
            helper(BONUS_EXPLOSIVE, 300, 300, {1}),
            {5, 500, 300, {}, HazardKind::Rough},
            {5, 700, 300},
            {5, 200, 300, {}, {}, Slots{6}},
            {5, 100, 300, {}, HazardKind::Water},
            {5, 300, 580, {}, {}, Slots{6}}});
    const Ref<GameCard> discard = board->CurrentDiscard;
    play(2, 0.1);
    EXPECT_EQ(SoundEffects::countPlaying(SoundEffects::Explosion), 1);
    advanceSeconds(1);
    EXPECT_EQ(left(), (Slots{0, 3, 4, 5}));
    EXPECT_FALSE(cards[3]->hasHazard());
    EXPECT_EQ(board->CurrentDiscard, discard);
    EXPECT_EQ(board->Minilog->NumCardsClearedByExplosiveShot, 3);
}

TEST_F(HelperCards, TheSkyballClearsItsColumnAndSetsOffAWormThatClearsOneLayerOfItsRow) {
    lay(1, {{5, 300, 350},
            {5, 340, 400, {0}},
            helper(BONUS_SKYBALL, 300, 500),
            helper(BONUS_WORM, 300, 100),
            {5, 800, 100},
            {5, 800, 140, {4}},
            {5, 400, 400}});
    play(2, 2);
    EXPECT_GT(board->PowerupPauser->getPowerupCount(), 0);
    advanceSeconds(3);
    EXPECT_EQ(left(), (Slots{4, 6}));
    EXPECT_EQ(board->Minilog->NumCardsClearedBySkyball, 3);
    EXPECT_EQ(board->Minilog->NumCardsClearedByWorm, 1);
    EXPECT_EQ(board->PowerupPauser->getPowerupCount(), 0);
}

// Given up while the worm crawls towards its cards: it clears none, and the score stays what it was.
TEST_F(HelperCards, AHoleGivenUpWhileAHelperRunsCountsNothingAfter) {
    lay(1, {helper(BONUS_WORM, 300, 100), {5, 800, 100}, {5, 1000, 100}});
    play(0, 0.05);
    const int score = board->TotalScore();
    board->abandonGame();
    advanceSeconds(3);
    EXPECT_EQ(left(), (Slots{1, 2}));
    EXPECT_EQ(board->Minilog->NumCardsClearedByWorm, 0);
    EXPECT_EQ(board->TotalScore(), score);
    EXPECT_EQ(board->NumStarsEarned(), 0);
}

TEST_F(HelperCards, TheLuckyBounceTakesItsCardsAndMayLeaveAPlainHelperOnTheLast) {
    GameSettings::LuckyBounceMin = GameSettings::LuckyBounceMax = 3;
    GameSettings::LUCKY_STICKY_CARD_CHANCE = 1;
    const auto water = HazardKind::Water;
    lay(1, {helper(BONUS_LUCKYBOUNCE, 500, 500),
            {5, 200, 300, {}, water},
            {5, 400, 300, {}, water},
            {5, 600, 300, {}, water},
            {5, 800, 300, {}, water}});
    cards.back()->CoverCount = 1;
    play(0, 4);
    EXPECT_EQ(board->Minilog->NumCardsClearedByLucky, 2);
    EXPECT_EQ(board->PowerupPauser->getPowerupCount(), 0);
    EXPECT_EQ(std::ranges::count_if(board->tableauCards(),
                                    [](const auto& card) { return card->Suit == SUIT_BONUS && !card->hasHazard(); }),
              1);
}

TEST_F(HelperCards, TheVaveCardStartsVaveMode) {
    lay(1, {helper(BONUS_VAVE, 500, 300)});
    play(0, 0.7);
    EXPECT_TRUE(board->vaveMode());
    EXPECT_FALSE(cards[0]->parent());
}

TEST(RoundEndHold, ReleasesInOrderAndWaitsAgainForAHoldTakenMeanwhile) {
    const auto hold = make<Powerups>();
    std::string calls;
    hold->increment();
    hold->setCallback([&] {
        calls += 'a';
        hold->increment();
    });
    hold->setCallback([&] { calls += 'b'; });
    hold->decrement();
    EXPECT_EQ(calls, "a");
    hold->decrement();
    hold->decrement();
    hold->setCallback([&] { calls += 'c'; });
    EXPECT_EQ(calls, "abc");
}
