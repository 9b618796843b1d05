// The player's achievements, and the counting of what leads to them.
#pragma once

#include "base/Callback.h"
#include "base/Ref.h"

#include <vector>

class AchievementObjective;
class FriendData;
class PlayerAchievement;
namespace msg {
class Achievement;
class AchievementObjectiveMsg;
class PremiumItem;
} // namespace msg

// The server counts play for itself; what is counted here only lets a drop-down show at once, and is never sent. A
// record from the server replaces the local one of its id.
namespace Achievements {

// Takes the records that the server pushes.
void listenToServer();

// In sort order. Callers read it and leave it as it is.
const std::vector<Ref<PlayerAchievement>>& achievements();

// After each load of the game data: a full fetch.
void init();
// At sign-out.
void clear();
bool hasAchievements();
// The player has reached their hole, and has an account.
bool isAchievementsAvailable();
int getNumUnclaimedRewards();

// Fetches them all from the server. `onComplete` also runs after a failure, which leaves the list as it was.
void getAchievements(const Callback<>& onComplete = {});
// Puts up to five of those that the player has completed into the record; none after an error.
void getFriendAchievements(const Ref<FriendData>& player, const Callback<>& onComplete);

// Replaces the record of the same id, or adds it, and sorts.
void addAchievement(const Ref<PlayerAchievement>& record);
// A pushed record: merged, and its highest tier announced once the game is in front again.
void onAchievement(const msg::Achievement& record);
// Unclaimed rewards first, then by level and nearness to the next tier; claimed ones last. Stable.
void sort();

// Takes over the server's list of what is counted.
void updateObjectives(const std::vector<msg::AchievementObjectiveMsg>& objectives);

// Reports progress that only the client sees.
void updateAchievementOnServer(const AchievementObjective* objective, int progress);
// Once per tier, from the unlock hole on, while the reward is unclaimed.
void showAchievementNotification(const Ref<PlayerAchievement>& record, int tier);
// Both act on the one incomplete record of the objective, and announce the current tier when it is reached.
void addAchievementProgress(const AchievementObjective* objective, int progressDelta);
void setAchievementProgress(const AchievementObjective* objective, int progress);

// ---- What play and the social features tell

void onUsePowerup(const msg::PremiumItem& item);

// A card as it is when it leaves the table.
struct ClearedCard {
    int suit = 0;
    bool isWater = false;
    bool isCrabgrass = false;
    bool isSandTrap = false;
};
void onClearCard(const ClearedCard& card);
void onRoughRemoved(int delta);
// The hole's highest streak has risen.
void onUpdateStreak(int streak);
void onEnterVave();
void onEnterFlawless();
void onEnterPelmo();
void onAddPoints(int points);
void onEarnStars(int stars);
void onBrag();
void onLike();

} // namespace Achievements
