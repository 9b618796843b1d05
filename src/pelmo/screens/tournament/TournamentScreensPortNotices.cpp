// The half of the TournamentScreens port that announces things and hands prizes over.
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/screens/tournament/TournamentNotification.h"
#include "pelmo/screens/tournament/TournamentScreensPort.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"

// Queues the banners and dialogs that announce tournaments, and starts the claiming of tournament
// and season prizes. A banner also acts on the table: if a board with a HUD is present, the ending
// banner brings up the tournament timer and the other two take it away. The remaining methods pass
// straight on to one dialog class each.
void TournamentScreensPort::queueBanner(Banner banner, int number) {
    switch (banner) {
    case Banner::STARTED: TournamentNotification::queueTournamentStarted(number); break;
    case Banner::ENDING: TournamentNotification::queueTournamentCountdown(number); break;
    case Banner::ENDED: TournamentNotification::queueTournamentEnded(number); break;
    }
    const auto& board = TolvanePelmo::CurrentBoard;
    // Off the table there is no timer to switch. The banner has been queued by then, so it appears
    // in any case.
    if (!board || !board->NewHUD) return;
    banner == Banner::ENDING ? board->NewHUD->showTournamentTimer() : board->NewHUD->hideTournamentTimer();
}

// `onClose` belongs to the dialog and is given to its constructor, not to the queue.
void TournamentScreensPort::queueIntroduction(const Callback<>& onClose) {
    make<NewFeatureTournament>(onClose)->queue();
}

// Here the queue gets the callback, to report the showing and not the closing.
void TournamentScreensPort::queueComingDialog(const Callback<>& onShown) {
    make<NewTournamentComingDialog>()->queue(onShown);
}

void TournamentScreensPort::showTournamentReward() {
    NewTournamentRewardScreen::claim();
}

void TournamentScreensPort::showSeasonReward() {
    SeasonRewardDialog::claim();
}
