// The screens of tournaments and seasons.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class HoleDescriptor;
struct TournamentResult;

class TournamentScreens : public Port<TournamentScreens> {
public:
    // NewTournamentDashboard is open.
    virtual bool dashboardOpen() { return false; }
    virtual void showDashboard(int /*courseID*/, const Callback<>& onClose) { onClose(); }
    virtual void showDashboardWithRules(int courseID, const Callback<>& onClose) { showDashboard(courseID, onClose); }
    virtual void closeDashboard() {}
    // The current tournament is on, with less than 300 seconds left; and those seconds, 0 without one.
    virtual bool shouldShowTournamentCountdownTimer() { return false; }
    virtual int getSecondsRemaining() { return 0; }

    // For an event's summary. The second refreshes the top bar's tickets, then queues NewTournamentLiveDialog.
    virtual void queueTicketsGrant(int /*tickets*/) {}
    virtual void queueSummaryDialog(bool /*gotoDashboard*/, const Callback<>& onShown) { onShown(); }
    // NewTournamentErrorPopup of kind 3.
    virtual void showNotConnected() {}
    // DialogBase has a current dialog.
    virtual bool anyDialogOpen() { return false; }
    // Queues a TournamentNotification for the tournament of that number in its event, and shows the countdown in the
    // HUD of a hole in play while one is ending, or hides it.
    enum class Banner { STARTED, ENDING, ENDED };
    virtual void queueBanner(Banner /*banner*/, int /*number*/) {}

    // NewTournamentChallengeInfoPopUp, before the first stroke.
    virtual void showChallengeInfo(const Ref<HoleDescriptor>& /*hole*/, const Callback<>& onClose) { onClose(); }
    // NewTournamentErrorPopup of kind 6: the score could not be submitted.
    virtual void showSubmitError(const Callback<>& onClose) { onClose(); }
    // The dashboard of the hole's course with its result; it closes through NewMapManager::onCloseTournamentDashboard.
    virtual void showDashboardAfterHole(const Ref<HoleDescriptor>& /*hole*/, const TournamentResult& /*result*/) {}
    virtual void showCurrentDashboard() {}
    virtual void showGetMoreTickets(const Callback<>& onComplete) { onComplete(); }

    virtual void showCurrentEventSplash() {}
    // Queues NewTournamentLiveDialog, as opened by the entry flow.
    virtual void queueLiveDialogOnEntry() {}

    // Queues NewFeatureTournament.
    virtual void queueIntroduction(const Callback<>& onClose) { onClose(); }
    // The current event's summary: a pending grant of tickets first, else the live dialog.
    virtual void showEventSummary(const Callback<>& onShown) { onShown(); }
    // NewTournamentLiveDialog, opening on the dashboard.
    virtual void queueLiveDialog(const Callback<>& onShown) { onShown(); }
    // NewTournamentComingDialog, with splash frame 1.
    virtual void queueComingDialog(const Callback<>& onShown) { onShown(); }
    // NewTournamentRewardScreen and SeasonRewardDialog.
    virtual void showTournamentReward() {}
    virtual void showSeasonReward() {}
};
