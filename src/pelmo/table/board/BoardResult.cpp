// The result of a hole: what it unlocks, its report to the server, and the waits before the summary.
#include "base/Log.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimRect.h"
#include "messages/proto/common.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HoleProgress_v2.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Seconds.
constexpr double RESULT_PAUSE = 1;

// False when no event is running, which lets isCurrentProgressiveEvent use the event without a
// check of its own.
bool isCurrentEvent(int eventID) {
    const auto event = TournamentEvent::getCurrentEvent();
    return event && event->id() == eventID;
}

bool isCurrentProgressiveEvent(int eventID) {
    return isCurrentEvent(eventID) && TournamentEvent::getCurrentEvent()->isProgressive();
}

// Empty unless the hole is the first of its course.
Ref<HoleDescriptor> courseGateAt(int holeID) {
    // If a course had 20 holes, holes 1, 21 and 41 would be gates, and hole 20, with remainder 0,
    // would not.
    return holeID % MapCourses::MAP_HOLES_PER_COURSE == 1 ? MapCourses::getHoleByID(holeID) : nullptr;
}

// The daily screen flies such a reward to its counter, which must not run ahead of it.
bool dailyRewardShowsOnTopBar() {
    const msg::Prize* reward = Daily::getReward();
    return reward && (reward->type() == msg::Prize::COINS || reward->type() == msg::Prize::LIVES);
}

} // namespace

// Rewards and unlocks are settled first, while the stored progress can still be compared with this
// result. _summaryWaits then starts at 1 for the showing of the result, reportResult adds its own
// waits, and triggerSummary takes them off one by one.
void GameBoard::gameReallyOver(bool quit) {
    CardStage->setInteractive(false);
    PlayerUnlockedNextHole = false;
    PlayerUnlockedNextCourse = false;
    if (Hole->isTournament()) settleTournament(quit);
    // The last progression hole is left out, as there is no next one to unlock.
    if (Hole->id() < PlayerItems::LAST_PROGRESSION_HOLE && holeSucceeded()) settleUnlocks();

    _summaryWaits = 1;
    // Before the roll-up begins to move the bonus into the score.
    reportResult();
    showResult();
    gameOverCleanup();
}

void GameBoard::settleTournament(bool quit) {
    TournamentResult& result = _tournamentResult.emplace(TournamentResult{.event = TournamentID, .quit = quit});
    // Saved before the calls below change which hole is free.
    FreeHoleBeforeResult = PlayerItems::getFreeHoleID();
    // A lost hole keeps the default stars, bonus and prize.
    if (!holeSucceeded()) return TournamentEvent::clearFreeHole(Hole);

    result.stars = NumStarsEarned();
    // The event may have changed since the hole began; the win then frees no hole.
    if (isCurrentEvent(TournamentID)) {
        Log::info("gameReallyOver setting next hole free");
        TournamentEvent::makeNextHoleFree(Hole);
    } else {
        Log::info("gameReallyOver but tournament ID does not match. Clearing free hole.");
        TournamentEvent::clearFreeHole(Hole);
    }
    if (!isCurrentProgressiveEvent(TournamentID)) return;
    result.bonus = TournamentEvent::getMedalBonusForHole(Hole);
    result.prize = TournamentEvent::getAvailablePrizeForHole(Hole);
    if (result.prize) BoardEvents::tournamentPrize(*Hole, result);
}

void GameBoard::settleUnlocks() {
    const int next = Hole->id() + 1;
    const int totalStars = PlayerItems::getTotalStars();
    // Negative when a replay earns fewer stars than are stored: 1 now against 3 before gives -2.
    NewStarsEarned = NumStarsEarned() - PlayerItems::getHoleStars(Hole->id());
    PlayerUnlockedNextHole = !PlayerItems::isHoleUnlockedByProgress(next);

    // A newly unlocked hole is tested as the gate itself. On a replay the gate is the player's
    // current hole, where missing stars may be what holds the player back.
    const auto gate = courseGateAt(PlayerUnlockedNextHole ? next : PlayerItems::getCurrentHoleID());
    if (PlayerUnlockedNextHole) {
        BoardEvents::holeUnlock(Hole->id(), next);
        ClientNotifications::onHoleUnlocked(next);
        PlayerUnlockedNextCourse = gate && totalStars + NumStarsEarned() >= gate->unlockStars();
    } else {
        // True only when this result crosses the threshold, so a course is not announced twice.
        // With a gate of 60 and a total of 58, raising a hole from 1 star to 3 reaches 60 and
        // unlocks it; a total already at 60 does not.
        PlayerUnlockedNextCourse =
            gate && totalStars < gate->unlockStars() && totalStars + NewStarsEarned >= gate->unlockStars();
    }
    if (PlayerUnlockedNextCourse) BoardEvents::courseUnlock(Hole->id(), gate->courseID());
    // The failures belonged to the hole just passed, so the count starts again for the next.
    if (PlayerUnlockedNextHole) LocalStorage::Data().set("CurrentHoleFailures", 0);
}

void GameBoard::showResult() {
    // The banner is for a hole played through to its last tableau, in a mode that ends there.
    // Otherwise only the pause comes before the summary.
    if (CurrentRound < Hole->par() || !Hole->gameMode().endAfterLastTableau) return postScoreContinue(false);
    const Callback<> showBanner(this, [this] { postScoreContinue(true); });
    if (isLimitedDeck()) {
        hidePlayedCards(true);
        // With a limited deck the banner waits for the roll-up to finish instead of a fixed pause.
        // The sound below waits for neither.
        triggerPointsRollup(showBanner);
    } else {
        TimeMan::callAfter(showBanner, RESULT_PAUSE);
    }
    SoundEffects::play("holechallengecomplete");
}

// Both ways end in exactly one triggerSummary, which takes off the wait that gameReallyOver set.
void GameBoard::postScoreContinue(bool showBanner) {
    const Callback<> done(this, [this] { triggerSummary(); });
    if (showBanner) {
        HoleProgress_v2::show(done);
    } else {
        TimeMan::callAfter(done, RESULT_PAUSE);
    }
    if (TimeKeeper->getSecondsRemaining() <= 0 || TimeKeeper->Untimed) {
        NewHUD->hide();
        showBuffsRow(false);
    }
}

void GameBoard::reportResult() {
    if (!HasSentGameStart && (HasStartedPlaying || !PlayerItems::getUsedPurchasedList().empty())) {
        // The report sends a missing start only once, even though it runs again after a failed
        // answer. Setting the flag afterwards lets the end be stored or sent although the start
        // did not get through.
        if (!std::exchange(_startSentByReport, true)) sendStartGameMessage();
        HasSentGameStart = true;
    }
    // The hole was neither played nor had purchases used on it, so there is nothing to report and
    // no wait to add.
    if (!HasSentGameStart) return;
    // The end goes behind its start. Ahead of a start that waits for its answer, or to be tried again, it would find
    // no game on the server to end, and the start would then open one that no end follows. The summary waits too.
    if (_startsUnanswered > 0) {
        // onStartAnswered sees this flag and calls reportResult again, which adds its own waits
        // before the one below is taken off. The count therefore cannot reach zero in between.
        _reportAwaitsStart = true;
        ++_summaryWaits;
        return;
    }

    Callback<const ServerError*> onReply;
    if (Daily::isDaily(Hole.get())) {
        if (dailyRewardShowsOnTopBar()) _hudState->setAllowUpdates(false);
        onReply = {this, [this](const ServerError* error) {
                       if (error) _reportError = std::make_shared<ServerError>(*error);
                       triggerSummary();
                   }};
    } else if (Hole->isTournament()) {
        // Score and stars are captured by value now, as the reply may come after the roll-up has
        // changed the totals.
        onReply = {this, [this, succeeded = holeSucceeded(), score = TotalScore(),
                          stars = NumStarsEarned() + NumBonusStars()](const ServerError* error) {
                       // Ending here releases the wait at once. Otherwise submitTournamentScore
                       // takes it over and releases it when the score is accepted or the error has
                       // been dealt with.
                       if (error || !succeeded || !isCurrentProgressiveEvent(TournamentID)) return triggerSummary();
                       submitTournamentScore(score, stars);
                   }};
    }
    if (onReply) ++_summaryWaits;
    // The summary shows the hole as ended, which it is only once the disk holds its result.
    ++_summaryWaits;
    // Its waits are counted before the call, in case a callback runs during it. With the wait for
    // the result, an ordinary hole has 2 at this point, a daily or tournament hole 3.
    HoleScreens::port().sendEndGameMessage(this, onReply, {this, &GameBoard::triggerSummary});
}

void GameBoard::submitTournamentScore(int score, int stars) {
    const Callback<bool> onSubmitted(this, [this](bool success) {
        if (success) return triggerSummary();
        TournamentScreens::port().showSubmitError({this, &GameBoard::triggerSummary});
    });
    TournamentEvent::sendSubmitScoreMessage(TournamentEvent::getCurrentTournamentID(), score, stars, false,
                                            onSubmitted);
}

void GameBoard::triggerSummary() {
    // Only the call that brings the count to zero goes on. A surplus call makes it negative and is
    // ignored, so the summary is not shown twice.
    if (--_summaryWaits != 0) return;
    CollectionScreens::port().callAfterCollectingDone({this, [this] { showSummary(_reportError.get()); }});
}

void GameBoard::showSummary(const ServerError* neterror) {
    cleanup();
    hideDrawPile(true, true);
    if (EndGameDarken->visible() && EndGameDarken->alpha() > 0) {
        // The stage has to be visible for the fade to be seen, and is hidden once it ends.
        CardStage->setVisible(true);
        GenericEaser::fadeOut(EndGameDarken, DARKEN_TIME, {this, [this] { CardStage->setVisible(false); }});
    }

    if (Daily::isDaily(Hole.get())) {
        DailyScreens::port().complete(this, neterror);
    } else if (!Hole->isTournament()) {
        HoleScreens::port().showResult(Hole);
    } else if (_tournamentResult && (TournamentEvent::getCurrentEvent() || TournamentEvent::getLastEvent())) {
        // A win that the server refused earned nothing: the ladder shows as it stands, with no medals to send, no
        // prize and no loss, under the message that tells why.
        if (EndGameManager::resultRefused(Hole->id())) {
            // Only the event is kept; the other fields fall back to their defaults.
            _tournamentResult = TournamentResult{.event = _tournamentResult->event, .quit = true};
        }
        TournamentScreens::port().showDashboardAfterHole(Hole, *_tournamentResult);
    } else {
        // Reached by a tournament hole when no result was settled, or when there is neither a
        // current nor a last event to show a ladder for.
        AppFlows::port().showTitleScreen();
    }
}
