// The half of the TournamentScreens port that announces things and hands prizes over.
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/screens/tournament/TournamentScreensPort.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/ui/notices/GenericNotification.h"

void TournamentScreensPort::queueBanner(const std::string& text, bool showCountdown) {
    GenericNotification::queueGenericNotification(text);
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board || !board->NewHUD) return;
    showCountdown ? board->NewHUD->showTournamentTimer() : board->NewHUD->hideTournamentTimer();
}

void TournamentScreensPort::queueIntroduction(const Callback<>& onClose) {
    make<NewFeatureTournament>(onClose)->queue();
}

void TournamentScreensPort::queueComingDialog(const Callback<>& onShown) {
    make<NewTournamentComingDialog>()->queue(onShown);
}

void TournamentScreensPort::showTournamentReward() {
    NewTournamentRewardScreen::claim();
}

void TournamentScreensPort::showSeasonReward() {
    SeasonRewardDialog::claim();
}
