// The player's achievements, and the counting of what leads to them.
#include "pelmo/model/achievements/Achievements.h"

#include "base/Log.h"

void Achievements::getAchievements(const Callback<>& onComplete) {
    notYetBuilt("Achievements::getAchievements");
    onComplete();
}

void Achievements::getFriendAchievements(const Ref<FriendData>&, const Callback<>& onComplete) {
    notYetBuilt("Achievements::getFriendAchievements");
    onComplete();
}

void Achievements::onUsePowerup(const msg::PremiumItem&) {
    notYetBuilt("Achievements::onUsePowerup");
}

void Achievements::updateObjectives(const std::vector<msg::AchievementObjectiveMsg>&) {
    notYetBuilt("Achievements::updateObjectives");
}

void Achievements::onClearCard(const ClearedCard&) {
    notYetBuilt("Achievements::onClearCard");
}

void Achievements::onRoughRemoved(int) {
    notYetBuilt("Achievements::onRoughRemoved");
}

void Achievements::onUpdateStreak(int) {
    notYetBuilt("Achievements::onUpdateStreak");
}

void Achievements::onEnterVave() {
    notYetBuilt("Achievements::onEnterVave");
}

void Achievements::onEnterFlawless() {
    notYetBuilt("Achievements::onEnterFlawless");
}

void Achievements::onEnterPelmo() {
    notYetBuilt("Achievements::onEnterPelmo");
}

void Achievements::init() {
    notYetBuilt("Achievements::init");
}

bool Achievements::isAchievementsAvailable() {
    notYetBuilt("Achievements::isAchievementsAvailable");
    return false;
}

int Achievements::getNumUnclaimedRewards() {
    notYetBuilt("Achievements::getNumUnclaimedRewards");
    return 0;
}
