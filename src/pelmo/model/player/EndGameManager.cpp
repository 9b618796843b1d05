// Building, storing and sending the report of a hole, and applying its reply.
#include "pelmo/model/player/EndGameManager.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "messages/Message.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/OfflineGames.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/DeviceHooks.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/GameServices.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeSync.h"

#include <fmt/format.h>

#include <utility>

namespace EndGameManager {
namespace {

using StoredGame = std::shared_ptr<OfflineGames::GameSession>;

struct Granted {
    bool showOfflineMessage = false;
    std::vector<int> tokens;
    int tokenCount = 0;
    std::optional<msg::SeasonPointsInfo> seasonPoints;
};

Granted& granted() {
    return immortal<Granted>();
}

// The hole whose last result the server refused, or 0.
int& refusedHole() {
    return immortal<int>();
}

void fillStats(msg::GameStats& stats, const FinishedHole& result) {
    const HoleCounts& counts = result.counts;
    stats.set_clubs_cleared(counts.clubsCleared);
    stats.set_hearts_cleared(counts.heartsCleared);
    stats.set_spades_cleared(counts.spadesCleared);
    stats.set_diamonds_cleared(counts.diamondsCleared);
    stats.set_cards_cleared(counts.cardsCleared);
    stats.set_sand_hazards_cleared(counts.sandHazardsCleared);
    stats.set_water_hazards_cleared(counts.waterHazardsCleared);
    stats.set_roughs_cleared(counts.roughsCleared);
    stats.set_crabgrass_cleared(counts.crabgrassCleared);
    stats.set_flawless_entered(counts.flawlessEntered);
    stats.set_vave_entered(counts.vaveEntered);
    stats.set_pelmo_entered(counts.pelmoEntered);
    stats.set_highest_streak(counts.highestStreak);
    stats.set_cardback(Settings::CardBack());
    stats.set_draw_cards_left(result.drawCardsLeft);
    for (int id = PremiumItems::ITEMID_RUDORODA; id <= PremiumItems::ITEMID_BULLSEYE; ++id) {
        const int used = PlayerItems::getInventoryItemUsedCount(id);
        if (used <= 0) continue;
        msg::InventoryItem& item = *stats.add_powerups_used();
        item.set_item_id(id);
        item.set_quantity(used);
    }
}

msg::GameEnd buildReport(const FinishedHole& result) {
    msg::GameEnd report;
    report.set_hole_id(result.hole->id());
    report.set_score(result.score + (result.playedAllStrokes ? result.endBonus : 0));
    msg::setChecksum(report, report.score());
    report.set_drive(result.longestDrive);
    report.set_stars(result.metChallenge && result.playedAllStrokes ? result.stars : 0);
    report.set_met_objective(result.playedAllStrokes);
    report.set_met_challenge(result.metChallenge);
    report.set_record_score(!Daily::isDaily(result.hole.get()) || LoginHelper::isLoggedIn());
    report.set_version(msg::CLIENT_BUILD);
    for (const int itemID : PlayerItems::getUsedPurchasedList()) report.add_items_purchased(itemID);
    for (const auto& purchase : PlayerItems::getPurchases()) *report.add_purchases() = purchase;
    report.set_lives_escrow(PlayerItems::getLivesEscrow());
    fillStats(*report.mutable_stats(), result);
    return report;
}

// A tournament's holes keep its results only while it is on: one that ended during the hole keeps it on the server,
// under its own id, and the next tournament must not start with it.
void recordLocally(const HoleDescriptor& hole, const msg::GameEnd& report, int tournamentID) {
    const int before = PlayerItems::getHoleStars(hole.id());
    if (report.stars() > before) {
        if (before == 0) EventUtils::checkAndLogUACustomEventForHoleCompleted(hole.id());
        GameServices::submitLeaderboardScore(PlayerItems::getTotalStars() + report.stars() - before,
                                             GameServices::STARS_LEADERBOARD);
        if (!hole.isTournament() && !Daily::isDaily(&hole) && starsEarnTokens()) granted().showOfflineMessage = true;
    }
    if (!hole.isTournament()) return PlayerItems::updateHole(hole.id(), report.score(), report.stars(), -1);
    const int current = TournamentEvent::getCurrentTournamentID();
    if (current == 0) return PlayerItems::updateHole(hole.id(), report.score(), report.stars(), -1);
    if (tournamentID == current) PlayerItems::updateHole(hole.id(), report.score(), report.stars(), current);
}

// Null when the hole has no start record, or the store is full.
StoredGame store(const msg::GameEnd& report) {
    if (!TolvanePelmo::CurrentGame) return {};
    const auto game = std::make_shared<OfflineGames::GameSession>(*TolvanePelmo::CurrentGame);
    *game->mutable_end() = report;
    game->set_timestamp(static_cast<double>(TolvanePelmo::ServerTime().getCurrentDate().milliseconds));
    if (!OfflineGames::store(*game)) return {};
    TolvanePelmo::CurrentGame.reset();
    return game;
}

void applyReply(const msg::GameEndReply& reply) {
    granted().tokens.assign(reply.tokens_granted().begin(), reply.tokens_granted().end());
    for (const int tokens : granted().tokens) granted().tokenCount += tokens;
    if (granted().tokenCount > 0) {
        msg::Prize prize;
        prize.set_reason(msg::Prize::STARS);
        PlayerItems::tokenEvent(granted().tokenCount, &prize);
    }
    if (reply.has_player_info()) PlayerItems::updateFromPlayerInfo(reply.player_info());
    if (reply.has_config_id() && reply.config_id() != TolvanePelmo::ConfigID) AppFlows::port().loadGameSettings();
    if (reply.has_segment_data()) PlayerItems::setSegmentData(reply.segment_data());
    if (!reply.perks().empty()) PerkBuffManager::setActivePerks({reply.perks().begin(), reply.perks().end()});
    if (reply.has_last_update() && reply.last_update() > TolvanePelmo::LastUpdate) TolvanePelmo::RefreshClient = true;
    if (reply.has_season_point_info()) granted().seasonPoints = reply.season_point_info();
}

// What the player had before a hole's result was recorded, and what the device gave for it at once.
struct EarlierRecord {
    // Nothing for a hole never played.
    std::optional<HoleRecord> record;
    // The tournament's free hole before the result made the next one free.
    int freeHole = 0;
    // The life that a won hole gives back for clearing every card.
    bool gaveLife = false;
};

std::optional<HoleRecord> recordOf(int holeID) {
    const auto records = PlayerItems::HolesPlayed();
    const auto found = records->find(holeID);
    return found == records->end() ? std::optional<HoleRecord>() : found->second;
}

// A result of the map's holes that the server refuses counts nowhere: the hole is as it was before it, and no later
// launch rebuilds it from the device's records. A tournament's hole loses its result, and the hole that its win made
// free is not. Nor is the life given back for it: the server gave none.
void takeBack(int holeID, const EarlierRecord& before) {
    if (before.gaveLife) PlayerItems::removeLives(1);
    const auto hole = MapCourses::getHoleByID(holeID);
    if (hole && hole->isTournament()) PlayerItems::setFreeHoleID(before.freeHole);
    if (!hole || hole->isTournament() || holeID > PlayerItems::LAST_PROGRESSION_HOLE) {
        return PlayerItems::updateHole(holeID, 0, 0);
    }
    PlayerItems::clearHole(holeID);
    if (const auto& record = before.record) {
        PlayerItems::updateHole(holeID, record->score, record->stars, record->tournamentId.value_or(-1));
    }
    PlayerItems::updateCurrentHoleID();
    PlayerItems::save();
}

void onEndGameReply(const ServerError* error, const msg::GameEndReply* reply, int holeID, bool won,
                    const StoredGame& game, const EarlierRecord& before) {
    if (error) Log::error(fmt::format("EndGameReply error {} {}", error->type, error->errorID));
    const bool refused = error && error->type == ServerError::SERVER &&
                         (error->errorID == msg::ErrorReply::CHEAT || error->errorID == msg::ErrorReply::NO_LIVES);
    const bool settled = !error || refused;
    if (settled) granted().showOfflineMessage = false;
    if (game) OfflineGames::onGameEndAnswered(*game, settled);
    if (refused) {
        PlayerItems::refresh();
        takeBack(holeID, before);
        // The result screen may have begun to celebrate it: it shows the hole as it stands again.
        if (won) {
            refusedHole() = holeID;
            TolvanePelmo::Singleton().dispatchEvent(GameEvents::RESULT_REFUSED);
            Alerts::port().tell(L["RESULT_REFUSED_TITLE"], L["RESULT_REFUSED_BODY"]);
        }
    }
    if (reply) applyReply(*reply);
    // What is held goes up with the next upload, which waits for the network when it is down.
    if (game && !settled) AppFlows::port().syncOfflinePlay();
}

// Without a server to send it to, or behind older results that could not be sent: the game waits for the next
// upload, which carries them all in order.
void hold(int holeID, const StoredGame& game, const Callback<const ServerError*>& onReply, bool upload = true) {
    const ServerError error{ServerError::IO};
    // Every guest plays the first holes without a session, which is no fault worth logging as an error.
    Log::info(fmt::format("EndGameReply error {} {} for hole {}", error.type, error.errorID, holeID));
    if (game) OfflineGames::onGameEndAnswered(*game, false);
    if (TolvanePelmo::netAvailable() && !LoginHelper::isLoggedIn() &&
        std::cmp_greater_equal(PlayerItems::getCurrentHoleID(), GameSettings::GuestLoginHoleThreshold)) {
        AppFlows::port().refreshAfterSleep(true, false);
    }
    if (upload) AppFlows::port().syncOfflinePlay();
    onReply(&error);
}

struct SentEnds {
    int unanswered = 0;
    std::vector<Callback<>> waiters;
};

SentEnds& sentEnds() {
    return immortal<SentEnds>();
}

// In the order in which they asked; one that sends another end waits for that one in turn.
void onEndAnswered() {
    if (--sentEnds().unanswered > 0) return;
    for (const Callback<>& waiter : std::exchange(sentEnds().waiters, {})) {
        if (sentEnds().unanswered > 0) {
            sentEnds().waiters.push_back(waiter);
        } else {
            waiter();
        }
    }
}

void send(const msg::GameEnd& report, const StoredGame& game, const Callback<const ServerError*>& onReply,
          const EarlierRecord& before) {
    ++sentEnds().unanswered;
    ServerGate::sendMessage(report,
                            [holeID = report.hole_id(), won = report.stars() > 0, game, done = onReply.retained(),
                             before](const ServerError* error, const msg::GameEndReply* reply) {
                                onEndGameReply(error, reply, holeID, won, game, before);
                                // Once the game is settled or held for the next upload, which what follows then waits
                                // behind.
                                onEndAnswered();
                                if (!TolvanePelmo::RefreshClient) return done(error);
                                const auto kept = error ? std::make_shared<ServerError>(*error) : nullptr;
                                AppFlows::port().refreshAfterSleep(false, false, [done, kept] { done(kept.get()); });
                            });
}

} // namespace

void sendEndGameMessage(const FinishedHole& result, const Callback<const ServerError*>& onReply,
                        const Callback<>& onSaved) {
    const msg::GameEnd report = buildReport(result);
    refusedHole() = 0;
    // Until its report is answered the result may be known to this device alone, and a run killed once the hole's end
    // shows must find it again: what the hole changed is shown once the disk holds it.
    PlayerItems::saveThen(
        [&] {
            const bool givesLife = result.playedAllStrokes && result.stars > 0;
            const EarlierRecord before{.record = recordOf(report.hole_id()),
                                       .freeHole = result.freeHoleBefore,
                                       .gaveLife = givesLife && PlayerItems::addLifeOnHoleCompletion()};
            recordLocally(*result.hole, report, result.tournamentID);
            const StoredGame game = store(report);
            if (ServerGate::hasServerConnection()) {
                // The server takes a result only after those before it, which may be held back still.
                AppFlows::port().afterHeldResults([report, game, done = onReply.retained(), before](bool nothingHeld) {
                    // The upload that failed tries again when it can.
                    if (!nothingHeld) return hold(report.hole_id(), game, done, false);
                    send(report, game, done, before);
                });
            } else {
                hold(report.hole_id(), game, onReply);
            }
            PlayerItems::clearEscrow();
        },
        onSaved);
    Pasteboard::update();
}

void afterSentEnds(const Callback<>& then) {
    if (sentEnds().unanswered == 0) return then();
    sentEnds().waiters.push_back(then.retained());
}

const std::vector<int>& tokensGrantedArray() {
    return granted().tokens;
}

int tokensGrantedCount() {
    return granted().tokenCount;
}

const msg::SeasonPointsInfo* seasonsGrantedInfo() {
    const auto& points = granted().seasonPoints;
    return points ? &*points : nullptr;
}

bool showOfflineMessage() {
    return granted().showOfflineMessage;
}

void clearGrantedItems() {
    granted() = {};
}

bool resultRefused(int holeID) {
    return holeID != 0 && refusedHole() == holeID;
}

bool starsEarnTokens() {
    return PlayerItems::getCurrentHoleID() >= GameSettings::TokenUnlockHole &&
           Settings::hasSeen(Settings::TUTORIAL_HARD_CURRENCY);
}

} // namespace EndGameManager
