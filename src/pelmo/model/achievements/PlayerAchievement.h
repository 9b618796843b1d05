// One achievement of the player or of a friend: the server's record, and the progress that play adds until the next.
#pragma once

#include "base/Ref.h"

#include <memory>
#include <string>
#include <vector>

class AchievementObjective;
namespace msg {
class Achievement;
} // namespace msg

// Tiers count from 0. A record without targets is kept: its target reads 0, and play never completes it.
class PlayerAchievement : public RefCounted {
public:
    // Ribbon and bar colours by level 1 to 5, then that of a complete record.
    static constexpr uint32_t RibbonColors[] = {0x0000CC, 0x00CCFF, 0xAA33CC, 0xCC0000, 0xFF33FF, 0xFFCC33};
    static constexpr int HIGHEST_LEVEL = 5;

    explicit PlayerAchievement(const msg::Achievement& record);
    ~PlayerAchievement() override;

    int id() const;
    bool hasClaimedReward() const;
    bool hasRewardQuantity() const;
    int rewardItemId() const;
    // 0 when the record has none.
    int rewardQuantity() const;
    int level() const;
    const std::vector<int>& tierTargets() const { return _tierTargets; }
    // Null when no objective has the record's value.
    AchievementObjective* objective() const;

    bool completed() const { return _completed; }
    int progress() const { return _progress; }
    // Reaching the last target completes the record there.
    void setProgress(int progress);
    void setRewardClaimed();

    // In the player's language.
    std::string name() const;
    std::string task() const;
    // Whether the game has words for its name and its task: one of a newer server, or whose id or objective came
    // damaged, has none, and is not shown.
    bool named() const;

    int getCurrentTier() const { return getTierForProgress(_progress); }
    // -1 while no tier is passed.
    int getTierCompleted() const;
    int getTierForProgress(int progress) const;
    int getCurrentTierTarget() const;
    // 0 to 1.
    double getTierProgress() const;
    // The last target, or the progress once complete.
    int getTarget() const;
    uint32_t getRibbonColor() const;

    // Kept in the player's store under "AchievementSeen", so that a tier is announced once across runs.
    bool hasSeenNotification(int tier) const { return _lastSeenNotification > tier; }
    void setSeenNotification(int tier);

private:
    int lastTier() const { return std::max(0, static_cast<int>(_tierTargets.size()) - 1); }
    int targetOf(int tier) const;

    std::unique_ptr<msg::Achievement> _achievement;
    std::vector<int> _tierTargets;
    int _progress = 0;
    bool _completed = false;
    int _lastSeenNotification = 0;
};
