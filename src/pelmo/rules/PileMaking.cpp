/*
 * Reworks a DrawDeck in place: its size, the faces of its cards and the power-ups that ride on
 * them. The card at `length() - 1` is the top one.
 */
#include "pelmo/rules/PileMaking.h"

#include "base/SeededRand.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/RuleSettings.h"

namespace PileMaking {

namespace {

constexpr int LOWEST_POWERUP_POSITION = 2;

} // namespace

void fillTo(DrawDeck& pile, int count) {
    while (pile.length() < count) pile.addDeck();
    pile.setLength(count);
}

void refreshFaces(DrawDeck& pile, DrawDeck& fresh) {
    fresh.ensureNoAdjacentValues();
    // Stops when either deck runs out. With 30 cards in the pile and 20 fresh ones, places 29 down
    // to 10 change and the rest keep their faces.
    for (int index = pile.length() - 1; index >= 0 && fresh.length() > 0; --index) {
        pile.replaceCard(fresh.drawCard(), index);
    }
}

void insertHolePowerups(DrawDeck& pile, const std::vector<int>& itemIds) {
    std::vector ranges{RuleSettings::PowerupInsertRange1, RuleSettings::PowerupInsertRange2,
                       RuleSettings::PowerupInsertRange3};
    pile.generator().arrayShuffle(ranges);
    for (size_t index = 0; index < itemIds.size(); ++index) {
        // A fourth item has no range left, and a range needs both its ends. Either way the item
        // may land anywhere from the lowest position up.
        if (index < ranges.size() && ranges[index].size() >= 2) {
            pile.insertPowerup(itemIds[index], ranges[index][0], ranges[index][1]);
        } else {
            pile.insertPowerup(itemIds[index], LOWEST_POWERUP_POSITION, pile.length() - 1);
        }
    }
}

void passTopRidersDown(DrawDeck& pile) {
    DeckCard* top = pile.getTopCard();
    if (!top) return;
    DeckCard* under = pile.getCardAt(pile.length() - 2);
    std::vector<int>& riders = (under ? *under : pile.getProxyCard()).InsertedPowerups;
    // They go in front of the riders already there, and both groups keep their order.
    riders.insert(riders.begin(), top->InsertedPowerups.begin(), top->InsertedPowerups.end());
    top->InsertedPowerups.clear();
}

} // namespace PileMaking
