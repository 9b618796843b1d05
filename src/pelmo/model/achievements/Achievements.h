// The player's achievements, and the counting of what leads to them.
#pragma once

#include "base/Callback.h"

#include <vector>

class FriendData;
namespace msg {
class AchievementObjectiveMsg;
class PremiumItem;
} // namespace msg

namespace Achievements {

// Fetches them all from the server.
void getAchievements(const Callback<>& onComplete = {});

// Puts up to five of those that the player has completed into the record; none after an error.
void getFriendAchievements(const Ref<FriendData>& player, const Callback<>& onComplete);

// Takes over the server's list of what is counted.
void updateObjectives(const std::vector<msg::AchievementObjectiveMsg>& objectives);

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

// After each load of the game data.
void init();

// The player has reached their hole, and has an account.
bool isAchievementsAvailable();

int getNumUnclaimedRewards();

} // namespace Achievements
