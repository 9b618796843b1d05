// How one hole was played.
#include "pelmo/rules/MiniLog.h"

#include "base/Numbers.h"
#include "base/Text.h"

namespace {

int wholeSecondsBetween(double start, double end) {
    // Each stay is rounded down by itself: two stays of 1900 ms add 1 second each, 2 in all and
    // not 3.
    return floorToInt((end - start) / 1000);
}

} // namespace

void MiniLog::startVave(double now) {
    ++EntryCountVave;
    _vaveStart = now;
    _letters.emplace_back("I");
    // Told last, after the log has its entry; the other methods that notify the watcher keep this
    // order too.
    if (_watcher) _watcher->enteredVave();
}

void MiniLog::startFlawless(double now) {
    ++EntryCountFlawless;
    _flawlessStart = now;
    if (_watcher) _watcher->enteredFlawless();
}

void MiniLog::startPelmo(double now) {
    ++EntryCountPelmo;
    _pelmoStart = now;
    _letters.emplace_back("V");
    if (_watcher) _watcher->enteredPelmo();
}

void MiniLog::endVave(double now) {
    VaveModeTime += wholeSecondsBetween(_vaveStart, now);
}

void MiniLog::endFlawless(double now) {
    FlawlessModeTime += wholeSecondsBetween(_flawlessStart, now);
    // Flawless gets its letter when it ends, while the other two modes get theirs at the start. A
    // flawless run during which Pelmo mode starts therefore reads "V,F".
    _letters.emplace_back("F");
}

void MiniLog::endPelmo(double now) {
    PelmoModeTime += wholeSecondsBetween(_pelmoStart, now);
}

void MiniLog::removeCard(const ClearedCard& card, const ActiveModes& modes) {
    ++NumCardsCleared;
    countByMode(modes);
    countByKind(card);
    if (_watcher) _watcher->clearedCard(card);
}

void MiniLog::countByMode(const ActiveModes& modes) {
    if (modes.vave) {
        // A card counts for one mode at most: with both flags set it goes to Pelmo alone.
        ++(modes.flawless ? NumCardsPlayedInPelmoMode : NumCardsPlayedInVaveMode);
    } else if (modes.flawless) {
        ++NumCardsPlayedInFlawless;
    }
}

void MiniLog::countByKind(const ClearedCard& card) {
    switch (card.hazard) {
    // These hazards return before the suits, so a heart in water adds to the water count and not
    // to the hearts.
    case HazardKind::Water: ++NumWaterHazardsCleared; return;
    case HazardKind::Crabgrass: ++NumCrabgrassHazardsCleared; return;
    case HazardKind::SandWedge: ++NumSandHazardsCleared; return;
    case HazardKind::None:
    // Rough cards go on to be counted by suit; removeRough counts the rough itself.
    case HazardKind::Rough: break;
    }
    // Helper and power-up cards match no case and show up just in NumCardsCleared.
    switch (card.suit) {
    case SUIT_CLUBS: ++NumClubsCleared; break;
    case SUIT_SPADES: ++NumSpadesCleared; break;
    case SUIT_DIAMONDS: ++NumDiamondsCleared; break;
    case SUIT_HEARTS: ++NumHeartsCleared; break;
    }
}

void MiniLog::removeRough(int count) {
    NumRoughHazardsCleared += count;
    if (_watcher) _watcher->removedRough(count);
}

void MiniLog::setStreak(int streak) {
    // Equalling the record is not reported again.
    if (streak <= HighestStreak) return;
    HighestStreak = streak;
    if (_watcher) _watcher->reachedStreak(streak);
}

void MiniLog::playBonusCard(int kind) {
    _letters.push_back("B" + std::to_string(kind));
}

void MiniLog::clearTableau() {
    _letters.emplace_back("N");
    // Starts afresh for the next tableau, while NumCardsDrawn runs on through the hole.
    NumCardsDrawnInTableau = 0;
}

void MiniLog::draw(int count) {
    NumCardsDrawn += count;
    NumCardsDrawnInTableau += count;
}

std::string MiniLog::toString() const {
    return Text::join(_letters, ",");
}
