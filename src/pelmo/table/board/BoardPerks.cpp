// The hole's snapshot of perks and buffs, and those that act at its start.
#include "base/Numbers.h"
#include "messages/Meanings.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"

// Keeps one snapshot of the best active perks and buffs by type, and answers the board's lookups
// from it. applyStartingPerkBuffs has to fill it before the starting effects run, as they find
// their values there. Until then the pointer lookups give null and the list of IDs is empty. A
// buff that starts later refreshes its own type alone.
const PerkBuffMap* GameBoard::perkSnapshot() const {
    return CurrentActivePerksBuffs ? &*CurrentActivePerksBuffs : nullptr;
}

const PerkBuffList* GameBoard::getActivePerkBuff(int type) const {
    if (!CurrentActivePerksBuffs) return nullptr;
    const auto found = CurrentActivePerksBuffs->find(type);
    return found == CurrentActivePerksBuffs->end() ? nullptr : &found->second;
}

PerkBuffValue GameBoard::getPerkBuffValue(int type) const {
    return PerkBuffManager::getPerkBuffSum(perkSnapshot(), type);
}

std::vector<int> GameBoard::getActivePerkBuffIDs(bool includeBuffs, bool includePerks) const {
    std::vector<int> ids;
    if (!CurrentActivePerksBuffs) return ids;
    for (const auto& [type, entries] : *CurrentActivePerksBuffs) {
        for (const auto& entry : entries) {
            if (includePerks || (includeBuffs && BuffDefHandler::isBuff(entry->getID()))) ids.push_back(entry->getID());
        }
    }
    return ids;
}

void GameBoard::applyStartingPerkBuffs() {
    CurrentActivePerksBuffs = PerkBuffManager::getBestActivePerksAndBuffsMap();
    applyStartingCardTotal();
    applyFlawlessHoleStart();
    applySuperStreakStart();
}

// Bounding the perk's value before the sum as well as after keeps an oversized value from
// distorting the addition. Were the top 50, 45 cards held and a value of 80 would become 45 + 50,
// then 50.
bool GameBoard::applyStartingCardTotal() {
    const PerkBuffValue perk = getPerkBuffValue(msg::PerkBuff::STARTING_DRAW_TOTAL);
    // A perk's value means cards here, and the pile holds no more than its meaning allows.
    PerkBuffBonusDrawCards = Meaning::CARDS.bounded(PerkBuffBonusDrawCards + Meaning::CARDS.bounded(perk.value));
    return perk.active;
}

bool GameBoard::applyFlawlessHoleStart() {
    if (!getPerkBuffValue(msg::PerkBuff::FLAWLESS_HOLE_START).active) return false;
    FlawlessMode::setActive(true);
    // The run starts at the count of cards that the mode asks for, as if they had been played
    // already.
    FlawlessMode::setFlawlessRun(FlawlessMode::getCardsBeforeFlawlessStarts());
    FlawlessMode::setFlawlessMode(true);
    return true;
}

bool GameBoard::applySuperStreakStart() {
    const PerkBuffValue perk = getPerkBuffValue(msg::PerkBuff::SUPER_STREAK_START);
    if (perk.value > 0) {
        GreatShot->setStreak(toInt(perk.value));
        GreatShot->setProgress(toInt(perk.value));
    }
    return perk.active;
}

void GameBoard::onPerkBuffStarted(const PerkBuffEvent& event) {
    // A finished hole, or one with no snapshot yet, ignores the event.
    if (GameOver || !CurrentActivePerksBuffs) return;
    if (const auto started = PerkBuffManager::getActivePerkBuffByID(event.ID)) {
        // The whole list of the type gives way to the manager's best, which need not be the buff
        // that just started. The starting effects do not run again.
        const int type = started->getType();
        (*CurrentActivePerksBuffs)[type] = PerkBuffManager::getBestActivePerkBuffForType(type);
    }
}
