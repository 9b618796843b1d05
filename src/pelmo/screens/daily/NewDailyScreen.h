// The daily challenge's own hole dialog: the ladder of days, and the way into today's hole.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class DailyRewardTile;
class DailyTile;
class FriendData;

class NewDailyScreen : public NewDialogBase {
public:
    // The open one, or empty.
    static Ref<NewDailyScreen> instance() { return findOpen<NewDailyScreen>(); }

    // The `completed` form follows a run that has won the day's prize.
    explicit NewDailyScreen(bool completed = false);
    ~NewDailyScreen() override;

    // Before the dialog is ready. `onComplete` runs when today's check has been stamped on, or the dialog closes.
    void queueCheckAnimation(const Callback<>& onComplete) { _onCheckAnimationComplete = onComplete.retained(); }
    // Brings the top bar's counter for a type of prize on screen.
    void showCounterForReward(int prizeType);

    void onClickClose() override;
    // Closes the high scores too.
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void addTiles();
    void addTile(const Ref<DailyTile>& tile, double offsetY);
    void onStripShown();
    void finishCheckAnimation() { _onCheckAnimationComplete.callOnce(); }
    void showRules();
    void updateTimeLeft();
    void watchDayEnd();
    void showNextDay();
    void showLeaderboard(const std::vector<Ref<FriendData>>& players, int ownPlace);
    void onClickPlayNow();
    void onNetChecked(bool available);
    void leaveForHole();

    bool _completed;
    // On its way into the daily hole, as the map closes.
    bool _leavingForHole = false;
    // Closed for the next day's dialog, which takes its place.
    bool _replaced = false;
    Ref<NewDialogScrollComponent> _scrollComponent;
    // The poster first.
    std::vector<Ref<DailyTile>> _tiles;
    Ref<DailyRewardTile> _todayTile;
    Ref<StretchableButton> _playButton;
    Ref<NewDialogBase> _leaderboard;
    Callback<> _onCheckAnimationComplete;
};
