// The season's leaderboard: a list of its prize tiers, beside the panel of the one that is selected.
#pragma once

#include "base/Subscription.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class GlimMovie;
class PrizeRankButton;
class ProfileSlideIcon;
class Season;
class SeasonLeaderboard;
class SeasonTierPanel;

class SeasonDashboard : public NewDialogBase {
public:
    explicit SeasonDashboard(Ref<Season> season);
    ~SeasonDashboard() override;

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void addPanel();
    void addTierList();
    void addAvatarIcons();
    void reportVisit() const;
    void onTimer();

    void onScoreDataReceived(bool received);
    void onRankButtonDown(const MouseEvent& event);
    void onRankButtonUp(const MouseEvent& event, int tier);
    void endPress() { _rankMouseY.reset(); }
    void onRankSelected(int tier);
    void onPlayerRankSelected();
    void centerScrollerOnRank(int index);
    void onScrolled();
    void updateRankPanel();

    Ref<Season> _currentSeason;
    Ref<SeasonLeaderboard> _leaderboard;
    // The selected tier, from 1.
    int _currentRank = 1;
    bool _initialized = false;
    // Set during a press on a tier's button.
    std::optional<double> _rankMouseY;

    Ref<NewDialogScrollComponent> _scroller;
    // Entry i belongs to tier i + 1.
    std::vector<Ref<PrizeRankButton>> _scrollerButtons;
    Ref<GlimMovie> _pointer;
    Ref<ProfileSlideIcon> _topProfileSlideIcon;
    Ref<ProfileSlideIcon> _bottomProfileSlideIcon;
    Ref<SeasonTierPanel> _panel;
    Component _spinner;
    WeakRef<GenericEaser> _spinnerEaser;
    Ref<GlimTextRendered> _timeText;
    Subscription _releases;
};
