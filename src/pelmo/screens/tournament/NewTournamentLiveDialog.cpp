// The live dialog's content, and its two ways on.
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"

#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/RulesReminder.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/screens/tournament/TournamentEntry.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"

namespace {

// Announces the running event and leads on either to its dashboard or straight into a hole, as
// _gotoDashboard decides. On the direct way onClickPlay checks the event again, and play compares
// the tickets with the cost, offers a refill if they fall short, and otherwise spends them before
// startGameAndCleanup leaves the map. _startingGame is set along that way and makes close drop the
// queued dialogs. The closing report is sent once the player starts a hole or declines one.
constexpr double TICKET_SCALE = 0.8;

bool holeCanBeStarted() {
    // Asks for the event anew instead of using the one the dialog was built with, because it may
    // have ended while the dialog was open.
    const auto event = TournamentEvent::getCurrentEvent();
    return event && event->canPlay() && event->getCurrentTournament();
}

// None when the event names a course that the game lacks: it cannot be qualified for, and nothing is played.
Ref<HoleDescriptor> holeToPlay(TournamentEvent& event) {
    // The course may not be set yet, so the event is initialized before the lookup. The player's
    // free hole is preferred, and the course's first hole is the fallback.
    if (!event.course()) event.initializeEvent();
    const auto course = event.course();
    if (!course) return {};
    const auto freeHole = course->getHole(PlayerItems::getFreeHoleID());
    return freeHole ? freeHole : course->getHoleByIndex(0);
}

} // namespace

NewTournamentLiveDialog::NewTournamentLiveDialog(bool gotoDashboard, int frame)
    : NewTournamentSplashScreen(frame)
    , _gotoDashboard(gotoDashboard)
    , _currentEvent(TournamentEvent::getCurrentEvent())
    , _lastEvent(TournamentEvent::getLastEvent()) {
    setName("tournamentLive");
    // Without an event the dialog is left half built on purpose: show refuses it before the event
    // or the hole is used.
    if (!_currentEvent) return;
    _hudState = make<HUDState>(this, false, false, _currentEvent->canQualify(), false, false);
    _holeDesc = holeToPlay(*_currentEvent);
}

NewTournamentLiveDialog::~NewTournamentLiveDialog() = default;

void NewTournamentLiveDialog::show(const Callback<>& onShow) {
    if (!_currentEvent) return refuse(NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_PLAY);
    TournamentEvent::setTriggerSplashScreenFlag();
    NewTournamentSplashScreen::show(onShow);
}

void NewTournamentLiveDialog::createDialogElements() {
    NewDialogBase::createDialogElements();

    NewDialogModList mods;
    // Both are hidden as artwork, since live buttons are installed under these names further down.
    mods.hideElement("inst_small_button").hideElement("inst_button");
    mods.setText("inst_leaders",
                 L("LIVE_TOURNEY_OLD_SCORES_MESSAGE", {{"title", _lastEvent ? _lastEvent->name() : ""}}));
    mods.setText("inst_eventName", L("LIVE_TOURNEY_TITLE", {{"title", _currentEvent->name()}}));
    mods.setText("inst_event_subHeader", L("LIVE_TOURNEY_SUB", {{"subtitle", _currentEvent->tagLine()}}));
    mods.setText("inst_event_description", L("LIVE_TOURNEY_DESC", {{"description", _currentEvent->description()}}));
    mods.setReplacementMC("inst_prizeArray", NewTournamentSplashPrizeArray::configurePrizeClip(
                                                 "event_superSplash_prizeArray", _currentEvent->getPrizesForPlace(0)));
    installSplash(mods, "tournee_interstitial_mega_score");

    _leadersButton =
        prepareAndInstallStretchableButton("inst_small_button", {this, &NewTournamentLiveDialog::onClickLeaders},
                                           L["LIVE_TOURNEY_OLD_SCORES_BUTTON"], {.color = "blue"});
    addPlayButton();
}

void NewTournamentLiveDialog::addPlayButton() {
    // This test comes before the ticket cost is worked out, since _holeDesc may be empty for an
    // event that cannot be qualified for.
    if (!_currentEvent->canQualify()) {
        prepareAndInstallStretchableButton("inst_button", {this, &NewTournamentLiveDialog::onClickBelowMin},
                                           L["TOURNAMENT_BELOW_MIN_HOLE_BUTTON"]);
        return;
    }
    // The way to the dashboard shows no ticket price, because nothing is spent on it here.
    _playButton = prepareAndInstallStretchableButton(
        "inst_button", {this, &NewTournamentLiveDialog::onClickPlay},
        L[_gotoDashboard ? "LIVE_TOURNEY_GOTO_TOURNEY_BUTTON" : "LIVE_TOURNEY_PLAY_BUTTON"],
        {.tickets = _gotoDashboard ? 0 : TournamentEvent::getTicketCost(_holeDesc)});
}

void NewTournamentLiveDialog::onClickLeaders() {
    if (isClosing() || !_leadersButton->interactive()) return;
    _leadersButton->setInteractive(false);
    TournamentEntry::reportOpening("tournee_interstitial_score");
    // Runs when the board has been shown and again when it closes, so a board that closes without
    // being shown does not leave the button locked.
    const Callback<> release{this, [this] { _leadersButton->setInteractive(true); }};
    const auto board = make<NewTournamentLeaderboard>(_lastEvent ? _lastEvent : _currentEvent);
    board->setOnCloseFunction(release);
    board->show(release);
}

void NewTournamentLiveDialog::onClickBelowMin() {
    if (isClosing()) return;
    SimpleTextDialogBase::showBasic(
        _currentEvent->name(),
        L("TOURNAMENT_BELOW_MIN_HOLE_MESSAGE", {{"hole", std::to_string(_currentEvent->minHoleID())}}),
        {this, [this] { close(); }});
}

void NewTournamentLiveDialog::onClickPlay() {
    if (isClosing() || !interactive()) return;
    // Locks out a second click. onRefillComplete unlocks the dialog when the player comes back
    // without enough tickets; the other ways on lead to a close.
    setInteractive(false);
    if (_gotoDashboard) return goToDashboard();
    if (!holeCanBeStarted()) {
        return NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_PLAY,
                                             {this, [this] { close(); }});
    }
    const auto event = TournamentEvent::getCurrentEvent();
    event->initializeEvent();
    // Chosen again, because the player's free hole may have changed since the dialog was built.
    _holeDesc = holeToPlay(*event);
    // Must be set before close is called, which reads it to clear the queue.
    _startingGame = true;
    play();
}

void NewTournamentLiveDialog::goToDashboard() {
    TournamentEntry::reportOpening("tournee_interstitial_play");
    // The course and the rules flag are taken now and held by the callback itself, so it needs
    // nothing from this dialog when it runs.
    close([course = _currentEvent->course(), rulesDue = takeRulesDue(*_currentEvent)] {
        make<NewTournamentDashboard>(course, std::nullopt, rulesDue)->show();
    });
}

void NewTournamentLiveDialog::play() {
    TournamentEntry::requestContent(_currentEvent->course()->getHoleIndexByID(_holeDesc->id()));
    const int cost = TournamentEvent::getTicketCost(_holeDesc);
    if (cost <= 0) return startGameAndCleanup();
    // With a cost of 2 and 1 ticket left the refill is offered, and onRefillComplete comes back to
    // this method, which then checks the cost afresh.
    if (PlayerItems::getTickets() < cost) {
        return TournamentEntry::offerRefill({this, [this, cost] { onRefillComplete(cost); }});
    }
    TournamentEntry::spendTickets(*this, _playButton, cost, TICKET_SCALE,
                                  {this, &NewTournamentLiveDialog::startGameAndCleanup});
}

void NewTournamentLiveDialog::onRefillComplete(int cost) {
    if (isClosing()) return;
    const bool eventIsOn = static_cast<bool>(TournamentEvent::getCurrentEvent());
    if (eventIsOn && PlayerItems::getTickets() >= cost) return play();
    // The start is off, so a later close must leave the queued dialogs alone. While the event is
    // on the player may try again; after it the dialog closes.
    _startingGame = false;
    eventIsOn ? setInteractive(true) : close();
}

void NewTournamentLiveDialog::startGameAndCleanup() {
    close();
    sendClosedEvent(false);
    // The callbacks hold the hole and the event themselves, because the dialog is already closing
    // when they run.
    TournamentEntry::leaveMapFor(_holeDesc, [hole = _holeDesc, event = _currentEvent] {
        const auto start = [hole] {
            TitleScreen::disable();
            TitleScreen::uninitializeTitleScreen();
            HoleScreens::port().startGame(hole);
        };
        TimeMan::callAfter(start, TournamentEntry::START_DELAY);
        // Called for its effect alone; the result is dropped, as no dashboard opens here to show
        // the rules.
        takeRulesDue(*event);
    });
}

void NewTournamentLiveDialog::onClickClose() {
    // An exit is reported only where Play would have started a hole, not on the way to the
    // dashboard or when no hole can be started.
    if (!isClosing() && !_gotoDashboard && holeCanBeStarted()) sendClosedEvent(true);
    NewDialogBase::onClickClose();
}

void NewTournamentLiveDialog::sendClosedEvent(bool exited) {
    _sentClosedEvent = true;
    // Reads the flag for the report and resets it in one step, so that it does not carry over to a
    // later dialog.
    const bool entryFlow = std::exchange(TolvanePelmo::TailoredEntryDialogShowing, false);
    EventUtils::customEvent(exited ? "tournee_interstitial_exit" : "tournee_interstitial", 1, "1", "UI",
                            exited ? "exit" : "open", "tournee_interstitial", Value::Object{{"entry_flow", entryFlow}});
}

void NewTournamentLiveDialog::close(const Callback<>& onClose) {
    // Dialogs still waiting in the queue would otherwise come up while the hole is starting.
    if (_startingGame) NewDialogQueue::clearAllQueuedDialogs();
    NewTournamentSplashScreen::close(onClose);
}

void NewTournamentLiveDialog::cleanup() {
    // When no report was sent, as on the way to the dashboard, the flag has not been reset yet and
    // is cleared here.
    if (!_sentClosedEvent) TolvanePelmo::TailoredEntryDialogShowing = false;
    NewDialogBase::cleanup();
}
