// The order of the screens that greet the player on the map.
#include "pelmo/app/EntryFlow.h"

#include "messages/proto/player.pb.h"
#include "pelmo/app/DeepLinks.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeMan.h"

namespace EntryFlow {
namespace {

// A player with this many daily challenges in a row is taken straight to the next.
constexpr int DAILY_HABIT_DAYS = 3;

// Both globals are emptied before deeplink runs, so the link is followed once and a later
// onMapShown does not find it again.
void followHeldLink() {
    DeepLinks::deeplink(std::exchange(TolvanePelmo::DeepLinkURL, {}), std::exchange(TolvanePelmo::DeepLinkSource, {}));
}

void afterMapDialogs() {
    // With a tally of 3 and today's challenge still open the player goes to the daily screen; with
    // a tally of 2, or once it is completed, the tailored start runs instead.
    if (PlayerItems::DailyRewardConsecutiveTally >= DAILY_HABIT_DAYS && Daily::canPlay() && !Daily::hasCompleted()) {
        DailyScreens::port().play();
    } else {
        tailoredStart();
    }
}

void showMapDialogs() {
    MapView::port().showDialogs(&afterMapDialogs);
}

// Only the close button carries on to the map's dialogs. Any other way of closing marks the entry
// as complete, so a later tailoredStart returns at once.
void onMailboxClosed(bool byCloseButton) {
    if (byCloseButton) {
        showMapDialogs();
    } else {
        TolvanePelmo::TailoredEntryComplete = true;
    }
}

void openTournament() {
    if (TournamentEvent::shouldShowSplash()) {
        TournamentScreens::port().showCurrentEventSplash();
    } else {
        TournamentScreens::port().queueLiveDialogOnEntry();
    }
}

void onTournamentNetChecked(bool online) {
    if (online) {
        PlayerItems::refresh(&openTournament);
    } else {
        // No tournament dialog will follow, so the flag that tailoredStart raised is taken back.
        TolvanePelmo::TailoredEntryDialogShowing = false;
    }
}

} // namespace

void onMapShown() {
    // Nothing is marked as done here, so a later call goes through the whole order again.
    if (Alerts::port().connectionErrorShowingOrQueued()) return;
    if (!TolvanePelmo::DeepLinkURL.empty()) {
        TimeMan::callAfterNextFrame(&followHeldLink);
        // Set now rather than when the link is followed, so that a tailoredStart in the frame
        // between does nothing.
        TolvanePelmo::TailoredEntryComplete = true;
    } else if (MailScreens::port().hasUnclaimedGifts()) {
        MailScreens::port().showMailbox(&onMailboxClosed);
    } else {
        showMapDialogs();
    }
}

void tailoredStart() {
    if (std::exchange(TolvanePelmo::TailoredEntryComplete, true)) return;
    TolvanePelmo::TailoredEntryDialogShowing = true;
    const int mode = PlayerItems::playerMode();
    // Tournament mode falls back to the hole summary when startTourneeFlow declines, for instance
    // without a current event.
    if (mode == msg::PROGRESSION || (mode == msg::TOURNAMENT && !startTourneeFlow())) startProgressionFlow();
}

// True means that the network check was asked for, not that a screen opened. Being offline is
// learnt later, in onTournamentNetChecked, and brings no fallback to the hole summary.
bool startTourneeFlow(bool splashOnly) {
    if (PlayerItems::playerMode() != msg::TOURNAMENT || !TournamentEvent::getCurrentEvent()) return false;
    if (splashOnly && !TournamentEvent::shouldShowSplash()) return false;
    ServerGate::ensureNetAvailable(&onTournamentNetChecked, false);
    return true;
}

bool startProgressionFlow() {
    MapView::port().showHoleSummary(PlayerItems::getLowestIncompleteHole());
    return true;
}

} // namespace EntryFlow
