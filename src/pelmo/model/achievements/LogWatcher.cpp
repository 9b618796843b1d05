// Tells the achievements what the log of the hole in play records.
#include "pelmo/model/achievements/LogWatcher.h"

#include "pelmo/model/achievements/Achievements.h"

namespace {

// Passes what the hole's log reports straight on to the matching functions of Achievements. The
// class keeps nothing between calls, so the one instance that logWatcher() hands out is enough.
class AchievementsWatcher final : public MiniLog::Watcher {
public:
    void enteredVave() override { Achievements::onEnterVave(); }
    void enteredFlawless() override { Achievements::onEnterFlawless(); }
    void enteredPelmo() override { Achievements::onEnterPelmo(); }
    void clearedCard(const MiniLog::ClearedCard& card) override {
        // A card has a single hazard value, so water and crabgrass are never both set; the sand
        // trap is a flag of its own.
        Achievements::onClearCard({.suit = card.suit,
                                   .isWater = card.hazard == HazardKind::Water,
                                   .isCrabgrass = card.hazard == HazardKind::Crabgrass,
                                   .isSandTrap = card.isSandTrap});
    }
    void removedRough(int count) override { Achievements::onRoughRemoved(count); }
    void reachedStreak(int streak) override { Achievements::onUpdateStreak(streak); }
};

} // namespace

MiniLog::Watcher& Achievements::logWatcher() {
    // Built on the first call, then shared.
    static AchievementsWatcher watcher;
    return watcher;
}
