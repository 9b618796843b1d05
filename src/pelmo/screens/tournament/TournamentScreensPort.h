// Answers the TournamentScreens port with the dialogs of tournaments and seasons.
#pragma once

#include "pelmo/core/ports/TournamentScreens.h"

// Lets the rest of the game reach the tournament and season dialogs through an abstract port,
// without including any of them. It has no fields, so its methods can be called in any order, and
// each looks up the current event, dashboard or board when it needs one. The definitions are split
// over two source files, one for notices and prizes and one for the event that is on.
class TournamentScreensPort : public TournamentScreens {
public:
    bool shouldShowTournamentCountdownTimer() override;
    // Never below 0.
    int getSecondsRemaining() override;
    bool anyDialogOpen() override;

    // ---- Notices and prizes (TournamentScreensPortNotices.cpp)

    void queueBanner(Banner banner, int number) override;
    // Here the callback goes to the dialog itself, while an `onShown` is handed to the queue.
    void queueIntroduction(const Callback<>& onClose) override;
    void queueComingDialog(const Callback<>& onShown) override;
    void showTournamentReward() override;
    void showSeasonReward() override;

    // ---- The event that is on

    bool dashboardOpen() override;
    void showDashboard(int courseID, const Callback<>& onClose) override;
    void showDashboardWithRules(int courseID, const Callback<>& onClose) override;
    void showDashboardAfterHole(const Ref<HoleDescriptor>& hole, const TournamentResult& result) override;
    void showCurrentDashboard() override;
    // Harmless when none is open.
    void closeDashboard() override;

    void showNotConnected() override;
    void showSubmitError(const Callback<>& onClose) override;
    void showChallengeInfo(const Ref<HoleDescriptor>& hole, const Callback<>& onClose) override;

    void queueSummaryDialog(bool gotoDashboard, const Callback<>& onShown) override;
    void queueLiveDialog(const Callback<>& onShown) override;
    void queueLiveDialogOnEntry() override;
    void showCurrentEventSplash() override;
    void showEventSummary(const Callback<>& onShown) override;
    void queueTicketsGrant(int tickets) override;
    // Also completes when no dialog could be shown.
    void showGetMoreTickets(const Callback<>& onComplete) override;
};
