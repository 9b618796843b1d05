// One card of the achievements list: drawn when it scrolls into view, freed far out of it, and where a reward is
// claimed.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/screens/rewards/RewardFlight.h"

#include <optional>

class AchievementsDialog_v2;
class GenericEaser;
class GlimImage;
class GlimText;
class MouseEvent;
class PlayerAchievement;
namespace msg {
class ClaimPrizeReply;
}

class AchievementListItem : public GlimElementContainer {
public:
    // With `inView` the picture is drawn at once.
    AchievementListItem(AchievementsDialog_v2& dialog, Ref<PlayerAchievement> record, bool inView = true);

    // The place that the card takes in the list, in its own units.
    static Rect bounds();

    const Ref<PlayerAchievement>& achievement() const { return _achievement; }
    // From the tap that claims until the reward has landed; meanwhile the pictures stay and cleanup waits.
    bool isAnimating() const { return _isAnimating; }
    bool showing() const { return static_cast<bool>(_picture); }
    // Draws the picture after `redrawCount` × 0.02 s when there is none, and answers 1; else 0.
    int showImage(int redrawCount);
    // Frees the pictures and shows the spinner again; nothing while animating.
    void remove();
    void showPlaceholder();
    void animateCard(double delay = 0);

    // The claim's continuation. The dialog may have closed meanwhile.
    void onClaimPrizeReply(const msg::ClaimPrizeReply* reply);
    void cleanup();

private:
    void redrawImage();
    void addRewardPicture();
    void startPulse();
    void stopTurning();
    void onTapReward(MouseEvent& event);
    void onPressReward(MouseEvent& event);
    void claim(bool online);
    void animatePrize();
    void flyRewardToHUD();
    void onAnimateCardToAvatarComplete();
    void endAnimating();
    void freeReward();

    WeakRef<AchievementsDialog_v2> _dialog;
    Ref<PlayerAchievement> _achievement;
    Ref<GlimImage> _picture;
    Ref<GlimImage> _spinner;
    // The tap target, and the picture in it.
    Ref<GlimElementContainer> _reward;
    Ref<GlimElementContainer> _rewardPicture;
    std::vector<Subscription> _rewardTaps;
    Ref<GlimText> _count;
    Ref<GlimTexture> _rewardTexture;
    WeakRef<GenericEaser> _turn;
    WeakRef<GenericEaser> _pulse;
    Ref<RewardFlight> _flight;
    Reward _claimed;
    std::optional<double> _pressY;
    bool _isAnimating = false;
    bool _cleanupPending = false;
    bool _holdsFont = false;
};
