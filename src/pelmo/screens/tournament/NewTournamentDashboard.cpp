// The dashboard's coming and going, and its countdown.
#include "pelmo/screens/tournament/NewTournamentDashboard.h"

#include "base/Log.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"
#include "pelmo/screens/tournament/dashboard/HoleLadder.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <fmt/format.h>

namespace {

// Weak, so that the record of the newest dashboard does not keep it alive.
WeakRef<NewTournamentDashboard> latest;

// A finished game shows the event it was played in, even if another has begun since. Without one,
// the current event goes before the last. The result may be empty.
Ref<TournamentEvent> eventToShow(const std::optional<TournamentResult>& gameOver) {
    if (gameOver) return TournamentEvent::getEvent(gameOver->event);
    const auto current = TournamentEvent::getCurrentEvent();
    return current ? current : TournamentEvent::getLastEvent();
}

} // namespace

NewTournamentDashboard::NewTournamentDashboard(Ref<CourseDescriptor> course, std::optional<TournamentResult> gameOver,
                                               bool showInfo)
    : NewDialogBase("link_eventDashboard")
    , _course(std::move(course))
    , _tournamentEvent(eventToShow(gameOver))
    , _gameOver(gameOver)
    , _showInfo(showInfo) {
    setName("tournamentDashboard");
    latest = this;
    // Either early return leaves `_tournament` empty. The dashboard is then unfit to open, and
    // show() puts an error in its place.
    if (!_tournamentEvent) return;
    _tournament = _tournamentEvent->getCurrentTournament();
    if (!_tournament) _tournament = _tournamentEvent->getLastTournament();
    if (!_tournament) return;

    _tournamentEvent->scheduleEndingNotification();
    setDialogTitle(_tournamentEvent->name());
    setOnInfoFunction([] { make<NewTournamentRulesPopup>()->show(); });
    _hudState = make<HUDState>(this, false, false, _tournamentEvent->canQualify(), true, false);
    _tournamentString =
        L("TOURNAMENT_OF", {{"index", std::to_string(_tournamentEvent->getTournamentOrdinal(_tournament->id()))},
                            {"count", static_cast<int>(_tournamentEvent->tournamentList().size())}});
    // Comes last, since it reads the course, the result and the tournament set above.
    _progressiveHoleCursor = firstLadderHole();
}

NewTournamentDashboard::~NewTournamentDashboard() = default;

Ref<NewTournamentDashboard> NewTournamentDashboard::instance() {
    return latest.lock();
}

// After a win the free hole has moved on already, and the ladder begins with the hole that was won.
int NewTournamentDashboard::firstLadderHole() const {
    if (!_course || !TournamentEvent::getCurrentEvent()) return 0;
    const int freeHole = PlayerItems::getFreeHoleID();
    // A free hole that is not on the course counts as the first.
    const int cursor = std::max(_course->getHoleIndexByID(freeHole), 0);
    // On the last hole the free hole cannot move on. With ten holes, a free hole at index 9 that
    // already has a score here was itself the one played, so the ladder stays at 9.
    const bool lastHoleReplayed = cursor == std::ssize(_course->holes()) - 1 &&
                                  PlayerItems::getHoleTournamentScore(freeHole, _tournament->id()) > 0;
    const bool won = _gameOver && _gameOver->stars > 0;
    // If the hole at index 3 was won, the free hole is at 4 and the ladder begins at 3. After a
    // loss it begins at the free hole itself.
    return cursor > 0 && won && !lastHoleReplayed ? cursor - 1 : cursor;
}

void NewTournamentDashboard::show(const Callback<>& onShow) {
    const bool online = TolvanePelmo::netAvailable();
    // Its ladder is the event's course, which it builds as it opens.
    if (!online || !_tournament || !_tournamentEvent->onOwnCourse()) {
        setNoClosingAnimation(true);
        // The error pop-up stands in for the dashboard, which closes without having been shown;
        // `onShow` is not called.
        NewTournamentErrorPopup::open(online ? NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_PLAY
                                             : NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_CONNECTED);
        return close();
    }
    // The dialog opens only once the season data has been fetched, so `onShow` is retained to last
    // through the wait.
    const Callback<> proceed{this, [this, shown = onShow.retained()] { showAfterDataReady(shown); }};
    Seasons::fetchSeasonPlayerData(proceed.retained());
}

void NewTournamentDashboard::showAfterDataReady(const Callback<>& onShow) {
    TournamentEvent::markTournamentViewed(_tournament->id());
    // With the rules opening on top straight away, the dashboard appears at once beneath them.
    setNoOpeningAnimation(_showInfo);
    NewDialogBase::show(onShow);
    if (_showInfo && showing()) _onInfoFunction();
}

// The cache is cleared before the standings are requested, so that they are not answered from old
// entries. The timer starts last and ticks every second until onTimer() or close() cancels it.
void NewTournamentDashboard::onDialogReady() {
    NewDialogBase::onDialogReady();
    NewLeaderboardCache::clearCacheForTournament(_tournament);
    requestStandings();
    if (_scrollContainer) _scrollContainer->animateScrollContainerIn();
    presentResult();
    TimeMan::callAfter({this, &NewTournamentDashboard::onTimer}, 1, 0);
}

// All three must hold: time left, an event that can be played, and a tournament running in it now.
bool NewTournamentDashboard::tournamentValid() const {
    return _tournament->getSecondsRemaining() > 0 && _tournamentEvent->canPlay() &&
           _tournamentEvent->getCurrentTournament();
}

void NewTournamentDashboard::onTimer() {
    // When the next event has begun, its clock is not this one's.
    const bool running = _tournamentEvent->isActive() && _tournamentEvent->getCurrentTournament();
    // The seconds belong to whatever tournament is current, so they count only while this
    // dashboard's own event is running.
    if (const int seconds = TournamentEvent::getTournamentSecondsRemaining(); running && seconds > 0) {
        _timeText->setText(_tournamentString + " " + L["ENDS_IN"] + " " +
                           Util::getLocalizedTimeRemainingString(seconds));
        return;
    }
    _timeText->setText(_tournamentString + " " + L["ENDED"]);
    // The last second counts as 0 while the tournament still runs: the next tick finds it over.
    if (running) return;
    // The ticking stops first, so the change to the final state happens once.
    TimeMan::cancelCall({this, &NewTournamentDashboard::onTimer});
    Log::info(fmt::format("The countdown of event {} has ended; active: {}", _tournamentEvent->id(),
                          _tournamentEvent->isActive()));
    updateProgressTournamentOver();
}

// The reward comes before the closing: the base's handler runs only as the callback of
// showHoleReward().
void NewTournamentDashboard::onClickClose() {
    showHoleReward(true, {this, [this] { NewDialogBase::onClickClose(); }});
}

void NewTournamentDashboard::close(const Callback<>& onClose) {
    // Cancelling calls and flights may release references to the dialog; this one keeps it alive
    // to the end of the method.
    const Ref<NewTournamentDashboard> self = this;
    TimeMan::cancelCall({this, &NewTournamentDashboard::onTimer});
    TimeMan::cancelCall({this, &NewTournamentDashboard::openGift});
    RefreshingData::clear();
    // A flight lies on the stage's top layer, not in the dialog, and would otherwise go on after
    // the closing and call back into it.
    for (const auto& flight : {_medalFlight.lock(), _seasonFlight.lock()}) {
        if (flight) flight->cancel();
    }
    // A newer dashboard may have taken the record already, and must not be struck from it.
    if (instance() == self) latest.reset();
    NewDialogBase::close(onClose);
}

void NewTournamentDashboard::cleanup() {
    const Ref<NewTournamentDashboard> self = this;
    stopSpinners();
    // The member is emptied before its cleanup runs, so a repeated call finds nothing to clean.
    if (_scrollContainer) std::exchange(_scrollContainer, {})->cleanup();
    // `_tournament` is empty when the constructor found no event or tournament.
    if (_tournament) NewLeaderboardCache::clearCacheForTournament(_tournament);
    NewDialogBase::cleanup();
    removeChildren();
}
