// Paying for a hole at its first move, and leaving it: quietly, by giving up, or to play it again.
#include "base/Log.h"
#include "messages/Message.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"

#include <fmt/format.h>

namespace {

// Seconds for the table to clear.
constexpr double EXIT_TIME = 1;

std::shared_ptr<msg::SyncOfflinePlay_GameSession> makeGameSession(int holeID) {
    const auto session = std::make_shared<msg::SyncOfflinePlay_GameSession>();
    // Made at the first move, which takes the hole's life: the server's refill then starts where the device's does.
    session->set_started(static_cast<double>(TolvanePelmo::ServerTime().getCurrentDate().milliseconds));
    msg::GameStart& start = *session->mutable_start();
    start.set_hole_id(holeID);
    start.set_version(msg::CLIENT_BUILD);
    for (const int itemID : PlayerItems::getUsedPurchasedList()) start.add_items_used(itemID);
    for (const auto& purchase : PlayerItems::getPurchases()) *start.add_purchases() = purchase;
    start.set_lives_escrow(PlayerItems::getLivesEscrow());
    return session;
}

bool livesAreFree() {
    return PerkBuffManager::getPerkBuffValue(msg::PerkBuff::NO_LIVES).active;
}

// The server knows better what the player has; the hole goes on all the same.
void correctWallet(const Ref<HoleDescriptor>& hole) {
    if (Daily::isDaily(hole.get())) {
        Log::error(fmt::format("Error: Server rejected Starting Daily Hole {} with NO_LIVES.", hole->id()));
    } else if (!hole->isTournament()) {
        PlayerItems::setLives(0);
        Log::error(fmt::format("Server rejected Starting Progression Hole {} as NO Lives", hole->id()));
    } else if (const int cost = TournamentEvent::getTicketCost(hole); cost > 0) {
        if (PlayerItems::getTickets() >= cost) PlayerItems::setTickets(cost - 1);
        Log::error(fmt::format("Server rejected Starting Tournament Hole {} as Not Enough Tickets.", hole->id()));
    } else {
        PlayerItems::setFreeHoleID(0);
        Log::error(fmt::format("Server rejected Starting FREE Tournament Hole {} as NOT FREE", hole->id()));
    }
}

void returnToMap(const Ref<HoleDescriptor>& hole) {
    AppFlows::port().showTitleScreen();
    if (hole->isTournament()) {
        if (TournamentEvent::getCurrentEvent()) TournamentScreens::port().showCurrentDashboard();
    } else if (Daily::isDaily(hole.get())) {
        DailyScreens::port().showDailyScreen();
    } else {
        MapView::port().showDialogs({});
    }
}

void restartForTickets(const Ref<HoleDescriptor>& hole) {
    const int cost = TournamentEvent::getTicketRetryCost(hole);
    TournamentEvent::clearFreeHole(hole);
    if (PlayerItems::getTickets() >= cost) return HoleScreens::port().startGame(hole);
    TournamentScreens::port().showGetMoreTickets([hole, cost] {
        if (PlayerItems::getTickets() >= cost) return HoleScreens::port().startGame(hole);
        returnToMap(hole);
    });
}

void restartForLife(const Ref<HoleDescriptor>& hole) {
    const auto canPay = [] { return livesAreFree() || PlayerItems::getLives() > 0; };
    if (canPay()) return HoleScreens::port().startGame(hole);
    StoreScreens::port().showGetMoreLives([hole, canPay] {
        if (canPay()) return HoleScreens::port().startGame(hole);
        AppFlows::port().showTitleScreen();
        MapView::port().setPlayerAtHole(hole->id());
    });
}

void restart(const Ref<HoleDescriptor>& hole) {
    if (Daily::isDaily(hole.get())) {
        HoleScreens::port().startGame(hole);
    } else if (hole->isTournament() && TournamentEvent::getCurrentEvent()) {
        restartForTickets(hole);
    } else {
        restartForLife(hole);
    }
}

} // namespace

void GameBoard::sendStartGameMessage() {
    if (!HasSentGameStart) {
        auto& session = TolvanePelmo::CurrentGame;
        const bool isRepeat = HasStartedPlaying && session && session->start().hole_id() == Hole->id();
        if (!isRepeat) session = makeGameSession(Hole->id());
        if (ServerGate::hasServerConnection()) {
            HasSentGameStart = true;
            ++_startsUnanswered;
            // The server opens a hole only after the wins before it, which may be held back still: they go first. A
            // start that cannot follow them waits with the hole's end, behind them.
            const Callback<bool> send{
                this, [this, session](bool nothingHeld) {
                    if (!nothingHeld) {
                        HasSentGameStart = false;
                        return onStartAnswered();
                    }
                    // Heard even after the hole has gone, as the report of the game needs its answer.
                    const ReplyContinuation<msg::GameStart> onReply{this, &GameBoard::onStartGameReply};
                    ServerGate::sendMessage(session->start(), onReply.retained());
                }};
            AppFlows::port().afterHeldResults(send.retained());
        }
    }
    // After the report was built, which carries the escrow as it was before.
    if (!std::exchange(HasStartedPlaying, true)) chargePlayerForHole();
}

void GameBoard::chargePlayerForHole() {
    // The purchases stay until the start is answered, or the hole's end carries them into the stored games.
    PlayerItems::clearEscrow(false, true);
    if (Hole->isTournament()) {
        const int cost = TournamentEvent::getTicketCost(Hole);
        if (cost <= 0) return;
        PlayerItems::removeTickets(cost);
        BoardEvents::ticketsSpent(cost);
    } else if (!Daily::isDaily(Hole.get()) && !livesAreFree()) {
        PlayerItems::removeLifeForHole();
        TopBar::port().showLifeSpent();
        EventUtils::sendItemRemovedEvent(PremiumItems::ITEMID_LIFE);
    }
}

void GameBoard::onStartGameReply(const ServerError* error, const msg::GameStartReply*, const msg::GameStart& start) {
    if (!error) {
        PlayerItems::forgetPurchases({start.purchases().begin(), start.purchases().end()});
    } else if (error->type == ServerError::SERVER && error->errorID == msg::ErrorReply::NO_LIVES) {
        correctWallet(Hole);
    } else {
        Log::error(fmt::format("Server Error {} on StartGame, will retry", error->errorID));
        HasSentGameStart = false;
    }
    onStartAnswered();
}

void GameBoard::onStartAnswered() {
    if (_startsUnanswered > 0) --_startsUnanswered;
    if (_startsUnanswered > 0 || !std::exchange(_reportAwaitsStart, false)) return;
    reportResult();
    // The wait that the report left for the summary while it waited.
    triggerSummary();
}

void GameBoard::exitGame(bool showTitleScreen, const Callback<>& onComplete) {
    sendStreakMessage(MiniLog::HOLE_STATUS_EXITED);
    GameOver = true;
    Leaving = true;
    BoardEvents::tableauExited(*this);

    DialogBase::closeAll();
    CollectionScreens::port().startCollectingItems();
    NewHUD->hide();
    showBuffsRow(false);
    if (Store) Store->closeStore();
    gameOverCleanup();
    hidePlayedCards(true);
    hideDrawPile(true);

    const Callback<> leave(this, [this, showTitleScreen, done = onComplete.retained()] {
        cleanup();
        if (showTitleScreen) returnToMap(Hole);
        done();
    });
    const Callback<> release(this, [this, leave] {
        TopBar::port().releaseHUDState(_hudState);
        CollectionScreens::port().callAfterCollectingDone(leave);
    });
    TimeMan::callAfter(release, EXIT_TIME);
}

void GameBoard::abandonGame() {
    if (GameOver || InLeewayPeriod) return;
    if (!HasSentGameStart && !HasStartedPlaying) return exitGame();
    sendStreakMessage(MiniLog::HOLE_STATUS_ABANDONED);
    BoardEvents::tableauAbandoned(*this);

    const bool mayLeaveCards = shouldUse52CardDeckRules() && GameSettings::Setting52Card_ClearAllCardsNotRequired;
    if (mayLeaveCards && _strokeOpen && CurrentRound + 1 >= Hole->par() && NumStarsEarned() > 0 && MetChallenge()) {
        cleared();
    } else {
        // Before the star meter may put off the ending: a stroke that clears meanwhile must not win the hole.
        _quit = true;
        CollectionScreens::port().startCollectingItems();
        gameOver(true);
    }
    PlayHavenInterface::requestContent(GameSettings::PlayHavenPlacement_FailHole + std::to_string(Hole->id()));
}

void GameBoard::restartGame() {
    if (GameOver) return;
    exitGame(false, [hole = Hole] { restart(hole); });
}
