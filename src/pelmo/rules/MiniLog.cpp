// How one hole was played.
#include "pelmo/rules/MiniLog.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/model/achievements/Achievements.h"
#include "platform/Clock.h"

namespace {

int wholeSecondsSince(double start) {
    return floorToInt((platform::Clock::milliseconds() - start) / 1000);
}

} // namespace

void MiniLog::startVave() {
    ++EntryCountVave;
    _vaveStart = platform::Clock::milliseconds();
    _letters.emplace_back("I");
    Achievements::onEnterVave();
}

void MiniLog::startFlawless() {
    ++EntryCountFlawless;
    _flawlessStart = platform::Clock::milliseconds();
    Achievements::onEnterFlawless();
}

void MiniLog::startPelmo() {
    ++EntryCountPelmo;
    _pelmoStart = platform::Clock::milliseconds();
    _letters.emplace_back("V");
    Achievements::onEnterPelmo();
}

void MiniLog::endVave() {
    VaveModeTime += wholeSecondsSince(_vaveStart);
}

void MiniLog::endFlawless() {
    FlawlessModeTime += wholeSecondsSince(_flawlessStart);
    _letters.emplace_back("F");
}

void MiniLog::endPelmo() {
    PelmoModeTime += wholeSecondsSince(_pelmoStart);
}

void MiniLog::removeCard(const ClearedCard& card, const ActiveModes& modes) {
    ++NumCardsCleared;
    countByMode(modes);
    countByKind(card);
    Achievements::onClearCard({.suit = card.suit,
                               .isWater = card.hazard == HazardKind::Water,
                               .isCrabgrass = card.hazard == HazardKind::Crabgrass,
                               .isSandTrap = card.isSandTrap});
}

void MiniLog::countByMode(const ActiveModes& modes) {
    if (modes.vave) {
        ++(modes.flawless ? NumCardsPlayedInPelmoMode : NumCardsPlayedInVaveMode);
    } else if (modes.flawless) {
        ++NumCardsPlayedInFlawless;
    }
}

void MiniLog::countByKind(const ClearedCard& card) {
    switch (card.hazard) {
    case HazardKind::Water: ++NumWaterHazardsCleared; return;
    case HazardKind::Crabgrass: ++NumCrabgrassHazardsCleared; return;
    case HazardKind::SandWedge: ++NumSandHazardsCleared; return;
    case HazardKind::None:
    case HazardKind::Rough: break;
    }
    switch (card.suit) {
    case SUIT_CLUBS: ++NumClubsCleared; break;
    case SUIT_SPADES: ++NumSpadesCleared; break;
    case SUIT_DIAMONDS: ++NumDiamondsCleared; break;
    case SUIT_HEARTS: ++NumHeartsCleared; break;
    }
}

void MiniLog::removeRough(int count) {
    NumRoughHazardsCleared += count;
    Achievements::onRoughRemoved(count);
}

void MiniLog::setStreak(int streak) {
    if (streak <= HighestStreak) return;
    HighestStreak = streak;
    Achievements::onUpdateStreak(streak);
}

void MiniLog::playBonusCard(int kind) {
    _letters.push_back("B" + std::to_string(kind));
}

void MiniLog::clearTableau() {
    _letters.emplace_back("N");
    NumCardsDrawnInTableau = 0;
}

void MiniLog::draw(int count) {
    NumCardsDrawn += count;
    NumCardsDrawnInTableau += count;
}

std::string MiniLog::toString() const {
    return Text::join(_letters, ",");
}
