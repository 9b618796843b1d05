/*
 * Turns plain cards of a layout into helper cards and starts a helper's effect when it is played.
 * addBonusCards() narrows the layout to eligible cards, draws how many helpers to deal, and
 * overwrites randomly chosen cards, returning the values they had. playBonusCard() later reads the
 * kind back from the card's value. The random steps share one generator, so their order affects
 * what a given seed deals.
 */
#include "pelmo/table/helpers/BonusCard.h"

#include "base/SeededRand.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/helpers/CardBomb.h"
#include "pelmo/table/helpers/LuckyBounce.h"
#include "pelmo/table/helpers/Skyball.h"
#include "pelmo/table/helpers/WormBurner.h"
#include "pelmo/table/modes/LongDrive.h"
#include "zeph/console/Console.h"

#include <algorithm>

namespace {

// With fewer cards than this in the middle of a stack, any plain card will do.
constexpr size_t ENOUGH_MIDDLE_CARDS = 5;

// Prefers cards that are covered and cover others. With 5 such cards the rest are left out; with
// 4, and 10 others, all 14 are returned. Helpers and hazard cards never qualify.
CardList eligibleCards(const CardList& cards) {
    CardList middle;
    CardList others;
    for (const auto& card : cards) {
        if (card->Suit == SUIT_BONUS || card->hasHazard()) continue;
        (card->CoverCount > 0 && !card->Covering.empty() ? middle : others).push_back(card);
    }
    if (middle.size() < ENOUGH_MIDDLE_CARDS) middle.insert(middle.end(), others.begin(), others.end());
    return middle;
}

const std::vector<double>& countThresholds(int round) {
    const bool streaksPayHelpers = GameSettings::GreatShotBonusType() == "GreatShotHelper" &&
                                   !PremiumItems::isLocked(PremiumItems::ITEMID_GREATSHOT);
    // Later rounds have their own tables only while streaks can pay out helpers; round 2 and above
    // share the third.
    if (!streaksPayHelpers || round == 0) return GameSettings::BonusCardProbs;
    return round == 1 ? GameSettings::BonusCardProbs2 : GameSettings::BonusCardProbs3;
}

size_t helperCount(int round, SeededRand& generator, int holeID) {
    // The first round, 0, is never tuned. A negative count is raised to 0 before it becomes a
    // size_t, where it would turn into a huge number.
    if (round > 0 && DynamicDifficulty::shouldDynamicallyTuneHole(holeID))
        return std::max(DynamicDifficulty::computeDynamicDifficultyCritterCardCount(holeID, generator.random()), 0);
    const double roll = generator.random();
    // One roll is held against every threshold: with 0.9, 0.5 and 0.1, a roll of 0.3 gives 2
    // helpers.
    return std::ranges::count_if(countThresholds(round), [roll](double threshold) { return roll < threshold; });
}

} // namespace

std::vector<DeckCard> BonusCard::addBonusCards(const CardList& cards, bool forChallenge, int round,
                                               SeededRand& generator, std::vector<int> pool, int holeID) {
    if (forChallenge || pool.empty()) return {};
    CardList eligible = eligibleCards(cards);

    // Shuffled before it is cut, so that chance decides which kinds remain. `pool` is the
    // function's own copy.
    generator.arrayShuffle(pool);
    pool.resize(std::min(pool.size(), helperCount(round, generator, holeID)));
    // Leaves at least one eligible card for each pick below.
    if (pool.size() > eligible.size()) {
        pool.resize(eligible.size());
        Console::error("Clipping premium cards due to insufficient space!");
    }

    std::vector<DeckCard> replaced;
    for (const int kind : pool) {
        const auto slot = eligible.begin() + generator.randUint(static_cast<uint32_t>(eligible.size()));
        const Ref<GameCard> card = *slot;
        // A chosen card leaves the list, so it can't be replaced twice.
        eligible.erase(slot);
        // Saved before setValue() overwrites it.
        replaced.push_back({{card->Value, card->Suit}});
        card->Facedown = false;
        card->setValue(kind, SUIT_BONUS);
    }
    return replaced;
}

void BonusCard::playBonusCard(const Ref<GameCard>& card) {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    switch (card->Value) {
    case BONUS_SKYBALL: return make<Skyball>(card)->go();
    case BONUS_WORM: return make<WormBurner>(card)->go();
    case BONUS_EXPLOSIVE: return make<CardBomb>(card)->go();
    case BONUS_LUCKYBOUNCE: board->playRandomCardHit(); return make<LuckyBounce>(card)->go();
    case BONUS_VAVE:
        board->playRandomCardHit();
        // The ignition is worked out before startVaveMode(), and so from the mode as it was when
        // the card was played.
        SpinArc::spinArcRandom(card, board, SpinArc::igniteInVaveMode(card, board));
        board->Longdrive->startVaveMode();
        return;
    // An unknown kind is only logged, and the card is not moved.
    default: Console::error("Unknown bonus card: " + std::to_string(card->Value));
    }
}
