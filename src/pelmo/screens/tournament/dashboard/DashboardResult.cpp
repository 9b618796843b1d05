// What the dashboard makes of a hole's result: the medals and their flights, the hole's prize and the ladder's step.
#include "messages/proto/common.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/screens/tournament/NewTournamentHoleRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/screens/tournament/dashboard/HoleLadder.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Presents a hole's result as a chain: the medals popup, then the hole's prize if there is one,
// then the ladder's step to the next hole. The dialog is locked from the medals on and unlocked
// when the prize is settled or found missing. `_gameOver` holds the result and `_holeReward` the
// prize not yet handed over. Apart from the chain, the static flight methods let medals and season
// points fly to the open dashboard, and fresh standings are requested once the medals have landed.
constexpr double GIFT_DELAY_SECONDS = 1;
// Where medals land while the player has no row of their own.
constexpr int LAST_ROW = 4;

// False for a flight that is over, that no longer exists, or that never began.
bool underWay(const WeakRef<MedalFlight>& flight) {
    return flight && flight.lock()->flying();
}

// The analytics event is sent when the prize is claimed, not when it is shown. A player who has
// not seen the buff tutorial gets it first, and `award` then runs from there.
void showBuffPrize(TournamentResult::Prize prize, const Callback<>& award) {
    const auto onClaimed = [prize, award] {
        msg::Prize item;
        item.set_type(msg::Prize::ITEM);
        item.set_item_id(prize.item);
        EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(item), prize.quantity, "0", "items", "item_added",
                                "tournament_hole");
        Settings::hasSeen(Settings::TUTORIAL_BUFFS) ? award() : PerkBuffManager::showTutorial(award);
    };
    BoostScreens::port().showBuffReward(prize.item, prize.quantity, onClaimed, nullptr);
}

} // namespace

// Drops a result that no longer counts, after which the dashboard opens as if there were none.
// Stars lead to the medals, and the play button stays hidden for now. With no stars the loss popup
// comes up, unless the player quit, and the dashboard is ready for use at once.
void NewTournamentDashboard::presentResult() {
    if (_gameOver && !tournamentValid()) {
        NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_PLAY);
        _gameOver.reset();
    }
    if (_gameOver && _gameOver->stars > 0) return presentMedals();
    if (_gameOver && !_gameOver->quit) presentLoss();
    if (_playButton) _playButton->setVisible(true);
    unlockDialog();
}

void NewTournamentDashboard::presentLoss() {
    const auto popup = make<NewTournamentChallengeFailPopup>();
    // A video is offered when the loss popup closes, but just to players who cannot pay for
    // another try and for whom one is available.
    if (PlayerItems::getTickets() < TournamentEvent::getTicketCost() &&
        VideoScreens::port().playerCanGetVideo(GameSettings::TournamentFailPlacement)) {
        popup->setOnCloseFunction(
            [] { VideoScreens::port().showRewardVideoPopup(GameSettings::TournamentFailPlacement, {}); });
    }
    popup->queue();
}

void NewTournamentDashboard::presentMedals() {
    if (!_gameOver) return;
    lockDialog();
    NewTournamentMedalsPopup::SeasonPoints seasonPoints;
    // Without season information the points keep their default value, and the popup still comes
    // up.
    if (const auto* info = EndGameManager::seasonsGrantedInfo()) {
        seasonPoints = {info->season_points_earned(), info->season_icon_index(), info->season_id(), info->sanctioned()};
    }
    const auto popup =
        make<NewTournamentMedalsPopup>(_gameOver->stars, _gameOver->bonus, _progressiveHoleCursor + 1, seasonPoints);
    popup->setOnCloseFunction({this, &NewTournamentDashboard::onProgressiveMedalsDialogClosed});
    popup->queue();
}

// ---- The hole's prize, and the ladder

void NewTournamentDashboard::onProgressiveMedalsDialogClosed() {
    if (isClosing()) return;
    _holeReward = _gameOver ? _gameOver->prize : std::nullopt;
    // The dialog stays locked during the wait and while the gift bursts.
    if (_holeReward) return TimeMan::callAfter({this, &NewTournamentDashboard::openGift}, GIFT_DELAY_SECONDS);
    unlockDialog();
    animateScrollerToNextHole();
}

void NewTournamentDashboard::openGift() {
    // The tournament may have ended during the delay. updateProgressTournamentOver has then
    // removed the ladder and passed the prize on, so there is nothing left to open here.
    if (!_holeReward || !_scrollContainer) return unlockDialog();
    _scrollContainer->currentTile()->animateGiftExploding(
        {this, [this] {
             showHoleReward(false, {this, &NewTournamentDashboard::unlockDialog});
         }});
}

// With `closed` the ladder stays as it is.
void NewTournamentDashboard::showHoleReward(bool closed, const Callback<>& onClosed) {
    // Runs `onClosed` even when there is nothing to give, since the caller relies on it to unlock
    // the dialog.
    if (!_holeReward || isClosing()) return onClosed();
    const TournamentResult::Prize prize = *_holeReward;
    // Emptied before any screen is shown. The bursting gift and the end of the tournament can both
    // lead here, and whichever comes second finds no prize.
    _holeReward.reset();
    // The hole is looked up now and kept, because the cursor may have moved by the time the prize
    // is claimed.
    const Callback<> award{this, [this, closed, onClosed, hole = _course->getHoleByIndex(_progressiveHoleCursor)] {
                               TournamentEvent::markPrizeClaimedForHole(hole);
                               // Tested at the claim as well, since the tournament can end while
                               // the reward screen is up. The prize is marked as claimed either
                               // way.
                               if (!closed && _scrollContainer) {
                                   _scrollContainer->currentTile()->onReceiveGift(
                                       {this, &NewTournamentDashboard::animateScrollerToNextHole});
                               }
                               onClosed();
                           }};
    // Buffs have a reward screen of their own, behind the boost port, and other items use the
    // tournament's.
    if (BuffDefHandler::isBuff(prize.item)) return showBuffPrize(prize, award.retained());
    make<NewTournamentHoleRewardScreen>(Reward{prize.item, prize.quantity}, award)->show();
}

// The cursor moves when the animation is done, not when it starts, and stops at the last hole: of
// 10 holes, 8 becomes 9 and 9 stays.
void NewTournamentDashboard::animateScrollerToNextHole() {
    if (!_scrollContainer) return;
    _scrollContainer->animateScrollerToNextHole({this, [this] {
                                                     if (_progressiveHoleCursor + 1 < std::ssize(_course->holes()))
                                                         ++_progressiveHoleCursor;
                                                     // Stays hidden if the ladder was taken away in the
                                                     // meantime.
                                                     _playButton->setVisible(static_cast<bool>(_scrollContainer));
                                                 }});
}

// ---- Flights

void NewTournamentDashboard::flyMedalsToLeaderboard(Point startPoint, int numMedals, const Callback<>& onStartedFunc,
                                                    const Callback<>& onCompleteFunc) {
    const auto self = instance();
    // With no dashboard to fly to, or with medals still in the air, both callbacks run at once and
    // in their usual order, so that the caller's sequence goes on without the flight.
    if (!self || !self->showing() || underWay(self->_medalFlight)) {
        onStartedFunc();
        return onCompleteFunc();
    }
    self->lockDialog();
    // The flight works in global coordinates, as its start point does. A player without a place in
    // the table gets the last row's.
    const Point target = self->localToGlobal(self->_medalDestinationPt.value_or(self->medalPlace(LAST_ROW)));
    // The lock is released before the caller goes on, and the standings are requested last.
    const auto landed = [self, onComplete = onCompleteFunc.retained()] {
        self->unlockDialog();
        onComplete();
        self->onMedalsLanded();
    };
    self->_medalFlight = MedalFlight::flyMedals(startPoint, target, numMedals,
                                                {.onEach = {self.get(), &NewTournamentDashboard::bounceLeaderboard},
                                                 .onFirst = onStartedFunc,
                                                 .onLast = landed});
}

void NewTournamentDashboard::flySeasonPointsToLeaderboard(Point startPoint, int numSeasonPoints, int iconID,
                                                          const Callback<>& onStartedFunc,
                                                          const Callback<>& onCompleteFunc) {
    const auto self = instance();
    // Folds two cases into one: no dashboard, and a dashboard whose footer gave no destination.
    const auto destination = self ? self->_seasonsDestination : std::nullopt;
    // Season points have a flight of their own, so medals in the air do not hold them back.
    if (!destination || underWay(self->_seasonFlight)) {
        onStartedFunc();
        return onCompleteFunc();
    }
    self->lockDialog();
    const auto [point, scale] = *destination;
    const auto landed = [self, onComplete = onCompleteFunc.retained()] {
        self->unlockDialog();
        onComplete();
    };
    self->_seasonFlight =
        MedalFlight::flySeasonPoints(startPoint, self->localToGlobal(point), scale, numSeasonPoints, iconID,
                                     {.onEach = {self.get(), &NewTournamentDashboard::bounceLeaderboard},
                                      .onFirst = onStartedFunc,
                                      .onLast = landed});
}

// Called for the landings of both kinds of flight, which may follow each other quickly.
void NewTournamentDashboard::bounceLeaderboard() {
    // A bounce ends on the scale at which it began, and the one before may not be over.
    _leaders->setScale(1);
    GenericEaser::scaleBounce(_leaders, 1.01, 0.05);
}

void NewTournamentDashboard::onMedalsLanded() {
    // The dashboard may have been hidden during the flight, and then neither the spawn location
    // nor new standings are of use.
    if (!showing()) return;
    if (_playButton) CollectionScreens::port().setNextSpawnLocation(localToGlobal(_playButton->position()));
    RefreshingData::show(false);
    requestStandings();
}
