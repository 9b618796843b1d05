// Opens and closes the screens around a hole for the board, the map and the application.
#include "pelmo/screens/hole/HoleScreensPort.h"

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/screens/hole/EndGameScoreRollup.h"
#include "pelmo/screens/hole/HoleFailScreen2.h"
#include "pelmo/screens/hole/HoleFailUpsell_v2.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/hole/NewRatingDialog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/LongDrive.h"

namespace {

using Dialog = NewHoleInNOutDialog;

// The board's card stage owns both.
WeakRef<HoleFailScreen2> keptFailScreen;
// Weak, so it empties once the rollup is gone, and removeScoreRollup then has nothing to do.
WeakRef<EndGameScoreRollup> runningRollup;

// Empty when the board in play has none.
Ref<HoleFailScreen2> failScreen() {
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    // The kept screen may belong to an earlier board or have been cleaned up already. Comparing
    // its parent with the current card stage rules out both.
    const bool isCurrent = keptFailScreen && board && keptFailScreen->parent() == board->CardStage.get();
    return isCurrent ? keptFailScreen.get() : nullptr;
}

// `onSuspend`: the game has gone to the background and stopped its clock, on which the menu would drop in only after
// the return; so it is in place at once, and takes its pause while the game is away.
void showPauseMenu(bool showInterstitial, const Callback<>& onClose = {}, bool onSuspend = false) {
    // Gives way to a hole dialog that is already open, whatever its mode. onClose is not called in
    // that case, so a caller that waits for it has to check beforehand.
    if (Dialog::instance || !TolvanePelmo::CurrentBoard) return;
    const auto menu = make<Dialog>(Dialog::MODE_PAUSE, TolvanePelmo::CurrentBoard->Hole, showInterstitial);
    menu->setOnCloseFunction(onClose);
    // Has to be set before show.
    menu->setNoOpeningAnimation(onSuspend);
    menu->show();
}

// What the report carries of the log.
HoleCounts countsOf(const MiniLog& log) {
    // Designated initializers must keep the order in which HoleCounts declares its fields.
    return {.cardsCleared = log.NumCardsCleared,
            .clubsCleared = log.NumClubsCleared,
            .heartsCleared = log.NumHeartsCleared,
            .spadesCleared = log.NumSpadesCleared,
            .diamondsCleared = log.NumDiamondsCleared,
            .sandHazardsCleared = log.NumSandHazardsCleared,
            .waterHazardsCleared = log.NumWaterHazardsCleared,
            .roughsCleared = log.NumRoughHazardsCleared,
            .crabgrassCleared = log.NumCrabgrassHazardsCleared,
            .flawlessEntered = log.EntryCountFlawless,
            .vaveEntered = log.EntryCountVave,
            .pelmoEntered = log.EntryCountPelmo,
            .highestStreak = log.HighestStreak};
}

} // namespace

void HoleScreensPort::startGame(const Ref<HoleDescriptor>& hole) {
    Dialog::startGame(hole);
}

void HoleScreensPort::startFirstHole() {
    Dialog::startGame(MapCourses::getHoleByID(1), false, true);
}

// ---- The hole dialog

void HoleScreensPort::showBegin(int holeID) {
    // The hole to return to is the same one.
    showOnMap(holeID, holeID);
}

void HoleScreensPort::showOnMap(int holeID, int returnHoleID) {
    const auto hole = MapCourses::getHoleByID(holeID);
    // An open dialog is left as it is, and an ID without a hole opens nothing.
    if (Dialog::instance || !hole) return;
    const auto dialog = make<Dialog>(Dialog::MODE_BEGIN, hole);
    dialog->returnHole = MapCourses::getHoleByID(returnHoleID);
    dialog->show();
}

void HoleScreensPort::pauseByBackKey() {
    // In the leeway the hole is ending, abandoned or out of time: a menu would offer to resume it.
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    if (board && board->InLeewayPeriod) return;
    // Without a board this does nothing, because showPauseMenu checks for one. Only this way of
    // pausing asks for the interstitial.
    showPauseMenu(true);
}

void HoleScreensPort::pauseOnSuspend(const Callback<>& onClose) {
    // The caller waits for the close, so a menu that cannot open closes at once.
    if (Dialog::instance || !TolvanePelmo::CurrentBoard) return onClose();
    showPauseMenu(false, onClose, true);
}

void HoleScreensPort::showResult(const Ref<HoleDescriptor>& hole) {
    // Unlike the pause menu and the begin dialog, the result does not give way: whatever hole
    // dialog is open gets closed for it.
    closeHoleDialog();
    make<Dialog>(Dialog::MODE_OUT, hole)->show();
}

void HoleScreensPort::closeHoleDialog() {
    if (Dialog::instance) Dialog::instance->close();
}

bool HoleScreensPort::handleBackKey() {
    // The return value tells the caller whether a hole dialog took the key.
    if (!Dialog::instance) return false;
    Dialog::instance->handleBack(true);
    return true;
}

std::optional<int> HoleScreensPort::dialogHoleID() {
    // Empty when no hole dialog is open.
    return Dialog::instance ? std::optional(Dialog::instance->holeData()->id()) : std::nullopt;
}

bool HoleScreensPort::dialogLeaving() {
    return Dialog::instance && Dialog::instance->leaving();
}

bool HoleScreensPort::pauseMenuShowing() {
    return Dialog::instance && Dialog::instance->paused();
}

void HoleScreensPort::clearFirstTimeFirstHoleFlag() {
    Dialog::firstTimeFirstHoleFlag = false;
}

// ---- Out of cards

void HoleScreensPort::showHoleFailUpsell() {
    // The suggestion is worked out anew at each call, from the cards and the round as they stand
    // now.
    make<HoleFailUpsell_v2>(HoleFailUpsell_v2::getSuggestedUpsell())->show();
}

bool HoleScreensPort::holeFailUpsellShowing() {
    return DialogBase::isActive<HoleFailUpsell_v2>();
}

// Needs a current board. A screen closed without forgetting is still on the stage and is used
// again; otherwise a new one is built. If the screen is already open, its show does nothing.
void HoleScreensPort::showHoleFailScreen() {
    auto screen = failScreen();
    if (!screen) screen = make<HoleFailScreen2>();
    keptFailScreen = screen;
    TolvanePelmo::CurrentBoard->CardStage->addChild(screen)->show();
}

void HoleScreensPort::closeHoleFailScreen(bool forget) {
    // `forget` is handed on as shouldCleanup. Without it the screen slides out but stays on the
    // stage for the next showing.
    if (const auto screen = failScreen()) screen->close(forget);
    // The closing screen remains on the stage until its delayed cleanup. Dropping the reference
    // now makes a showHoleFailScreen in that half second build a new screen, not revive one that
    // is about to be removed.
    if (forget) keptFailScreen.reset();
}

bool HoleScreensPort::holeFailScreenOpen() {
    // A kept screen that has slid out still exists, so its own flag has to be asked as well.
    return failScreen() && failScreen()->isOpen();
}

bool HoleScreensPort::moreCardsOffered() {
    return failScreen() && failScreen()->offersMoreCards();
}

void HoleScreensPort::takeMoreCards() {
    // May be called at any moment: the screen itself ignores the call unless the panel is standing
    // and takes taps.
    if (const auto screen = failScreen()) screen->takeMoreCards();
}

void HoleScreensPort::showHoleFailQuitButton() {
    // Brings the bar back after the queue has sent it out. A closed screen or a bar still in the
    // queue ignores this.
    if (const auto screen = failScreen()) screen->showQuitButton();
}

void HoleScreensPort::showChallengeFail(const std::string& text) {
    // An empty text makes the dialog use its general message.
    make<ChallengeFailDialog_v2>(text)->show();
}

void HoleScreensPort::closeChallengeFail() {
    if (const auto dialog = DialogBase::findOpen<ChallengeFailDialog_v2>()) dialog->close();
}

bool HoleScreensPort::challengeFailShowing() {
    return DialogBase::isActive<ChallengeFailDialog_v2>();
}

// ---- The end of a hole

void HoleScreensPort::startScoreRollup(bool allCardsCleared, const Callback<>& onDone,
                                       const Callback<>& onScoreUpdate) {
    const auto rollup = make<EndGameScoreRollup>(true, allCardsCleared);
    // Remembered before start, so that removeScoreRollup finds the rollup even when called from
    // one of its callbacks.
    runningRollup = rollup;
    TolvanePelmo::CurrentBoard->CardStage->addChild(rollup)->start(onDone, onScoreUpdate);
}

void HoleScreensPort::removeScoreRollup() {
    if (runningRollup) runningRollup->cleanup();
}

// Reads everything from the board passed in, not from CurrentBoard, so the report stays with the
// hole that was played even if another board is current by then.
void HoleScreensPort::sendEndGameMessage(const Ref<GameBoard>& board, const Callback<const ServerError*>& onReply,
                                         const Callback<>& onSaved) {
    // All strokes count as played from the round that equals par: on a par of 9, round 9 does and
    // round 8 does not. Bonus stars are added to the earned ones, so 3 and 1 are sent as 4. A deck
    // without a limit reports 0 cards left, and a negative tournament ID is sent as 0.
    EndGameManager::sendEndGameMessage({.hole = board->Hole,
                                        .metChallenge = board->MetChallenge(),
                                        .playedAllStrokes = board->CurrentRound >= board->Hole->par(),
                                        .stars = board->NumStarsEarned() + board->NumBonusStars(),
                                        .score = board->ScoreBase(),
                                        .endBonus = board->ScoreBonus(),
                                        .longestDrive = board->Longdrive->getLongestDrive(),
                                        .drawCardsLeft = board->isLimitedDeck() ? board->Draw->length() : 0,
                                        .counts = countsOf(*board->Minilog),
                                        .tournamentID = std::max(board->LastTournamentID, 0),
                                        .freeHoleBefore = board->FreeHoleBeforeResult},
                                       onReply, onSaved);
}

void HoleScreensPort::showRatingDialog() {
    make<NewRatingDialog>()->show();
}
