// Tournament events: their tickets, their ladder of holes, their leaderboards and their prizes.
#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <vector>

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Calendar.h"
#include "server/features/Features.h"
#include "server/features/Prizes.h"
#include "server/features/Results.h"
#include "server/features/Seasons.h"
#include "server/features/Standings.h"

namespace server {
namespace {

// Facts about a player. The others hold for the event that was entered last.
constexpr const char* ENTERED = "tournament.entered";
constexpr const char* UNANNOUNCED_TICKETS = "tournament.unannounced";
constexpr const char* FREE_HOLE = "tournament.freeHole";
constexpr const char* PRIZE_PROGRESS = "tournament.prizeProgress";
// The hole that was started in this event and has not ended.
constexpr const char* OPEN_HOLE = "tournament.openHole";
// Of each event that the player left for another, its prize progress and free hole as they were then, after the
// event's number.
constexpr const char* PRIZE_PROGRESS_LEFT = "tournament.prizeProgress:";
constexpr const char* FREE_HOLE_LEFT = "tournament.freeHole:";

constexpr int TOP_ROWS = 5;
constexpr int NEIGHBORS = 4;
constexpr int MOST_STARS = 3;

int fact(Call& call, const char* name) {
    return static_cast<int>(call.player().number(name).value_or(0));
}

// From 0; nothing for any other hole.
std::optional<int> ladderIndex(int holeId) {
    const int index = holeId - Calendar::FIRST_HOLE;
    return index >= 0 && index < Calendar::HOLES ? std::optional(index) : std::nullopt;
}

// Gives the player a fresh ladder and full tickets, once in each event. False while they do not qualify. The clock may
// come back into an event that the player left, as a device's clock does under the game's own server: its ladder then
// goes on where it was left, and its tickets are not given again.
bool enter(Call& call, const Calendar& calendar) {
    Player& player = call.player();
    const int event = Calendar::eventAt(call.now);
    const std::optional<int64_t> entered = player.number(ENTERED);
    if (entered == event) return true;
    if (currentHole(call, player.id) < calendar.data()["min_hole"].asInt()) return false;

    if (entered) {
        player.setNumber(PRIZE_PROGRESS_LEFT + std::to_string(*entered), fact(call, PRIZE_PROGRESS));
        player.setNumber(FREE_HOLE_LEFT + std::to_string(*entered), fact(call, FREE_HOLE));
    }
    player.setNumber(ENTERED, event);
    player.setNumber(OPEN_HOLE, 0);
    if (const auto progress = player.number(PRIZE_PROGRESS_LEFT + std::to_string(event))) {
        player.setNumber(PRIZE_PROGRESS, *progress);
        player.setNumber(FREE_HOLE, player.number(FREE_HOLE_LEFT + std::to_string(event)).value_or(0));
        player.setNumber(UNANNOUNCED_TICKETS, 0);
        return true;
    }
    player.setTickets(calendar.data()["tickets"]["cap"].asInt());
    player.setNumber(UNANNOUNCED_TICKETS, player.tickets());
    player.setNumber(FREE_HOLE, 0);
    player.setNumber(PRIZE_PROGRESS, -1);
    return true;
}

void describeLadder(Call& call, const Calendar& calendar, msg::PlayerInfo& info) {
    if (!enter(call, calendar)) return;
    info.set_free_tournament_hole_id(fact(call, FREE_HOLE));
    info.set_tournament_prize_progress(fact(call, PRIZE_PROGRESS));
}

void announceTickets(Call& call, msg::PlayerInfo& info) {
    if (const int granted = fact(call, UNANNOUNCED_TICKETS); granted > 0) {
        info.set_granted_tickets(granted);
        call.player().setNumber(UNANNOUNCED_TICKETS, 0);
    }
}

void chargeTickets(Call& call, const Calendar& calendar, Game& game) {
    const auto index = ladderIndex(game.holeId);
    if (!index || Calendar::eventAt(game.time) != Calendar::eventAt(call.now)) return;
    Player& player = call.player();
    const Value& tickets = calendar.data()["tickets"];
    const bool hasMedals = bestResult(call, player.id, game.holeId, game.time).stars > 0;
    const int cost = tickets["cost"].asInt() + (hasMedals ? tickets["retry"].asInt() * *index : 0);

    game.refused = !enter(call, calendar) || (fact(call, FREE_HOLE) != game.holeId && !player.takeTickets(cost));
    if (game.refused) return;
    // Used up now, so that closing the game on a hole that goes badly does not keep it.
    if (fact(call, FREE_HOLE) == game.holeId) player.setNumber(FREE_HOLE, 0);
    player.setNumber(OPEN_HOLE, game.holeId);
}

// How far a player came on an event's ladder: the one entered last, or another as it was left.
int64_t prizeProgressIn(const Player& player, int event) {
    const std::optional<int64_t> progress = player.number(ENTERED) == event
                                                ? player.number(PRIZE_PROGRESS)
                                                : player.number(PRIZE_PROGRESS_LEFT + std::to_string(event));
    return progress.value_or(-1);
}

// A device that reached the prize in this event under another of its accounts was paid for it there.
bool deviceClimbed(Call& call, int event, int index) {
    return std::ranges::any_of(accountsOfSameDevice(call, call.player().id),
                               [&](int other) { return prizeProgressIn(call.player(other), event) >= index; });
}

void climbLadder(Call& call, const Calendar& calendar, const Game& game, const msg::GameEnd& end,
                 msg::GameEndReply& reply) {
    const auto index = ladderIndex(game.holeId);
    if (!index || !enter(call, calendar) || fact(call, OPEN_HOLE) != game.holeId) return;
    Player& player = call.player();
    player.setNumber(OPEN_HOLE, 0);
    if (end.stars() == 0) return;

    const int event = Calendar::eventAt(call.now);
    player.setNumber(FREE_HOLE, Calendar::FIRST_HOLE + std::min(*index + 1, Calendar::HOLES - 1));
    // The client counts the hole's bonus medals among its stars.
    call.db.run("INSERT INTO tournament_wins VALUES (?, ?, ?, ?, ?, 0)", game.id, player.id, event, end.score(),
                std::min(end.stars(), MOST_STARS + calendar.medalBonus(*index)));
    *reply.mutable_season_point_info() =
        seasonPointsInfo(calendar, Calendar::seasonOf(event), calendar.data()["season"]["points_per_hole"].asInt());

    const Value& prize = calendar.ladderPrize(*index);
    if (!prize.isSet() || *index <= fact(call, PRIZE_PROGRESS)) return;
    player.setNumber(PRIZE_PROGRESS, *index);
    if (deviceClimbed(call, event, *index)) return;
    *reply.mutable_tournament_prize() =
        makePrize(prize["item"].asInt(), prize["quantity"].asInt(), msg::Prize::TOURNAMENT);
    player.grant(reply.tournament_prize());
}

// A submission has no id and may be repeated, so it only ever releases a win that the server has seen.
void submitScore(Call& call, const msg::SubmitTournamentScore& request) {
    const int score = request.score().score();
    if (!msg::hasValidChecksum(request, score)) throw Refusal(msg::ErrorReply::CHEAT, "The score was not accepted.");
    const int event = Calendar::eventOf(request.tournament_id());
    if (event != Calendar::eventAt(call.now)) throw Refusal(msg::ErrorReply::INVALID_DATA, "The tournament is not on.");
    call.db.run(R"(UPDATE tournament_wins SET submitted = 1
                   WHERE game = (SELECT max(game) FROM tournament_wins WHERE player = ? AND event = ? AND score = ?))",
                call.player().id, event, score);
}

msg::GetTournamentScoresReply getScores(Call& call, const Calendar& calendar, int tournament) {
    const EventBoard board(call, calendar, Calendar::eventOf(tournament));
    // Its top first: an entrant that names no account, met there, leaves the field.
    const Standings top = board.top(TOP_ROWS);
    const int field = board.field();
    const auto fill = [&](msg::TournamentScore* entry, const Standing& standing, int index) {
        const msg::UserID id = publicId(call, calendar, standing);
        entry->set_user_id(id.user_id());
        entry->set_user_id_type(id.user_id_type());
        entry->set_rank(index + 1);
        entry->set_score(standing.score);
        entry->set_stars(standing.medals);
    };

    msg::GetTournamentScoresReply reply;
    reply.set_tournament_id(tournament);
    reply.set_num_scores(field);
    for (int index = 0; index < std::ssize(top); ++index) fill(reply.add_scores(), top[index], index);
    const auto place = call.hasPlayer() ? board.placeOf(call.player().id) : std::nullopt;
    if (!place) return reply;

    const int own = place->index;
    const Standing& player = place->around.at(own);
    reply.set_player_rank(own + 1);
    reply.set_player_score(player.score);
    reply.set_player_stars(player.medals);
    reply.set_percentile(percentileAt(own, field));
    reply.set_reward_tier(player.bracket.value_or(static_cast<int>(calendar.data()["prizes"].size())));
    if (own < TOP_ROWS) reply.set_top_score_index(own);

    using Reply = msg::GetTournamentScoresReply;
    constexpr std::array SLOTS = {&Reply::mutable_neighbor0, &Reply::mutable_neighbor1, &Reply::mutable_neighbor2,
                                  &Reply::mutable_neighbor3};
    const int first = std::max(std::min(own - 1, field - NEIGHBORS), 0);
    // A field counted short by a damage has fewer around the player than it says.
    for (int slot = 0; slot < std::min(field, NEIGHBORS); ++slot) {
        if (const auto near = place->around.find(first + slot); near != place->around.end()) {
            fill((reply.*SLOTS[slot])(), near->second, first + slot);
        }
    }
    reply.set_neighbor_score_index(own - first);
    return reply;
}

void offerEventPrize(Call& call, const Calendar& calendar, int event) {
    const auto place = EventBoard(call, calendar, event).placeOf(call.player().id);
    if (!place) return;
    const auto bracket = place->around.at(place->index).bracket;
    if (!bracket) return;

    msg::ClaimPrizeReply award;
    award.set_reason(msg::ClaimPrize::TOURNAMENT);
    award.set_id(Calendar::tournamentOf(event));
    for (const Value& listed : calendar.data()["prizes"].at(*bracket).items()) {
        msg::Prize& prize = *award.add_prize();
        prize = makePrize(listed["item"].asInt(), listed["quantity"].asInt(), msg::Prize::TOURNAMENT);
        prize.set_leaderboard_rank(place->index + 1);
    }
    *award.mutable_season_point_info() =
        seasonPointsInfo(calendar, Calendar::seasonOf(event), seasonPointsFor(calendar, bracket));
    offerPrize(call, call.player().id, award);
}

void offerEventPrizes(Call& call, const Calendar& calendar) {
    for (const int event : eventsPlayed(call)) {
        const bool isOver = event < Calendar::eventAt(call.now);
        if (isOver && call.player().firstTime("tournament:" + std::to_string(event))) {
            offerEventPrize(call, calendar, event);
        }
    }
}

// At most as many as the game asks for, in the order of their times: the current event first, then the one just over,
// whose prizes and mail the game still shows, then the next.
msg::GetTournamentDataReply getEvents(Call& call, const Calendar& calendar, const msg::GetTournamentData& request) {
    const int current = Calendar::eventAt(call.now);
    const std::array wanted = {current, current - 1, current + 1};
    const auto count =
        request.has_limit() ? std::clamp<int64_t>(request.limit(), 0, std::ssize(wanted)) : std::ssize(wanted);
    std::vector<int> chosen(wanted.begin(), wanted.begin() + count);
    std::ranges::sort(chosen);
    Value events = Value::Array{};
    for (const int event : chosen) events.push(calendar.describe(event));
    msg::GetTournamentDataReply reply;
    reply.set_event_json(Json::write(Value::Object{{"events", events}}));
    return reply;
}

// What a trigger runs to count again the standing of the entrant of a win, `ROW` being OLD or NEW: the entrant leaves
// the event's field, and comes back with what its submitted wins add up to, if any are left.
std::string recountStanding(std::string_view row) {
    return fmt::format(R"(            INSERT OR IGNORE INTO event_fields VALUES ({0}.event, 0);
            UPDATE event_fields SET entrants = entrants
                - (SELECT count(*) FROM event_standings WHERE event = {0}.event AND player = {0}.player) WHERE event = {0}.event;
            DELETE FROM event_standings WHERE event = {0}.event AND player = {0}.player;
            INSERT INTO event_standings
                SELECT event, player, count(*), min(sum(medals), 2147483647), min(sum(score), 2147483647), max(game)
                FROM tournament_wins WHERE event = {0}.event AND player = {0}.player AND submitted GROUP BY event, player;
            UPDATE event_fields SET entrants = entrants
                + (SELECT count(*) FROM event_standings WHERE event = {0}.event AND player = {0}.player) WHERE event = {0}.event;
)",
                       row);
}

} // namespace

void addTournaments(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS tournament_wins (
            game INTEGER PRIMARY KEY, player INTEGER NOT NULL, event INTEGER NOT NULL, score INTEGER NOT NULL,
            medals INTEGER NOT NULL, submitted INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS tournament_wins_by_event ON tournament_wins (event, player);
        CREATE INDEX IF NOT EXISTS tournament_wins_by_player ON tournament_wins (player, event))");
    // The wins that a damage left beyond what they mean, which a board finds by it.
    registry.addTables(
        fmt::format("CREATE INDEX IF NOT EXISTS tournament_wins_unsound ON tournament_wins (event, player) WHERE {}",
                    unsoundWin("")));
    // Each entrant's standing in an event, of its submitted wins, and how many there are, kept by the database itself
    // as the wins change, whichever server changes them: medals and points each stop at the largest int, as the
    // standings do. A database that had none takes them as it opens.
    registry.addTables(fmt::format(R"(
        CREATE TABLE IF NOT EXISTS event_standings (
            event INTEGER, player INTEGER, holes INTEGER NOT NULL, medals INTEGER NOT NULL, score INTEGER NOT NULL,
            last_game INTEGER NOT NULL, PRIMARY KEY (event, player)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS event_standings_by_medals
            ON event_standings (event, medals DESC, score DESC, last_game);
        CREATE INDEX IF NOT EXISTS event_standings_by_points
            ON event_standings (event, score DESC, medals DESC, last_game);
        CREATE TABLE IF NOT EXISTS event_fields (event INTEGER PRIMARY KEY, entrants INTEGER NOT NULL);
        INSERT OR IGNORE INTO event_standings
            SELECT event, player, count(*), min(sum(medals), 2147483647), min(sum(score), 2147483647), max(game)
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = 'event_standings_of_new_win'))
            CROSS JOIN tournament_wins WHERE submitted GROUP BY event, player;
        INSERT OR REPLACE INTO event_fields
            SELECT event, count(*)
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = 'event_standings_of_new_win'))
            CROSS JOIN event_standings GROUP BY event;
        CREATE TRIGGER IF NOT EXISTS event_standings_of_new_win AFTER INSERT ON tournament_wins
        WHEN NEW.submitted BEGIN
{0}        END;
        CREATE TRIGGER IF NOT EXISTS event_standings_of_changed_win AFTER UPDATE ON tournament_wins BEGIN
{1}{0}        END;
        CREATE TRIGGER IF NOT EXISTS event_standings_of_removed_win AFTER DELETE ON tournament_wins
        WHEN OLD.submitted BEGIN
{1}        END)",
                                   recountStanding("NEW"), recountStanding("OLD")));
    // The standings whose players are no accounts, as a tool beside the server or a damage may write them, noted by
    // the database as they are written, and those whose numbers a damage left beyond what they mean, by a partial
    // index: so that a board finds its own wherever they sort without reading the rest of it. A database that had no
    // such note notes them once as it opens.
    registry.addTables(
        "DROP INDEX IF EXISTS event_standings_unsound;" +
        notesOfDamagedRows("event_standings", "event", "entrant", "event_standings_damaged", unsoundStanding()));

    const auto calendar = std::make_shared<const Calendar>(registry);
    const Value& tickets = calendar->data()["tickets"];
    const TicketRules rules{tickets["cap"].asInt(), tickets["seconds"].asInt64() * 1000, tickets["refill"].asInt(),
                            calendar->data()["min_hole"].asInt()};
    registry.ticketRules = [rules](Call&) { return rules; };
    registry.rounds[HoleKind::Tournament] = [](Call&, int, int64_t time) {
        return Calendar::tournamentOf(Calendar::eventAt(time));
    };

    registry.handle<msg::GetTournamentData>(
        [calendar](Call& call, const msg::GetTournamentData& request) { return getEvents(call, *calendar, request); },
        Access::Anyone);
    registry.handle<msg::GetTournamentScores>(
        [calendar](Call& call, const msg::GetTournamentScores& request) {
            return getScores(call, *calendar, request.tournament_id());
        },
        Access::Anyone);
    registry.handle<msg::SubmitTournamentScore>(submitScore);

    registry.onPlayerInfo.add([calendar](Call& call, msg::PlayerInfo& info) { describeLadder(call, *calendar, info); });
    registry.onNews.add(announceTickets);
    registry.onGameData.add([calendar](Call& call, msg::GetGameDataReply&) { offerEventPrizes(call, *calendar); });
    registry.onGameStart.add([calendar](Call& call, Game& game) { chargeTickets(call, *calendar, game); });
    registry.onGameEnd.add([calendar](Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply& reply) {
        climbLadder(call, *calendar, game, end, reply);
    });
    addSeasons(registry, calendar);
}

} // namespace server
