// The leaderboards of the current event's tournaments, fetched once and kept with their players' names.
#include "pelmo/model/tournaments/NewLeaderboardCache.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/tournaments/EventClock.h"
#include "pelmo/model/tournaments/PlayerNames.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"

namespace NewLeaderboardCache {
namespace {

using Reply = msg::GetTournamentScoresReply;

// The defaults are also the answers for a tournament without a board, through the empty board of
// boardOf.
struct Board {
    Rows top;
    Rows neighbors;
    Date fetched;
    // The player's standing.
    int rank = 0;
    int score = 0;
    int stars = 0;
    int percentile = 0;
    int tier = 0;
    int neighborIndex = -1;
    int leaderIndex = -1;
};

struct Cache {
    // By tournament id.
    std::map<int, Board> boards;
    int lastEventID = 0;
    // Counts the requests, so that only the latest is answered.
    int request = 0;
    // Belongs to the latest request number. The two are replaced together, so an older reply can
    // never reach a newer callback.
    Callback<const Rows*> pending;
};

Cache& cache() {
    return immortal<Cache>();
}

// Looks up without inserting. An entry made by a mere question would pass for a fetched board in
// getLeadersForTournament.
const Board& boardOf(int tournamentID) {
    static const Board none;
    const auto found = cache().boards.find(tournamentID);
    return found == cache().boards.end() ? none : found->second;
}

// The rows are a copy, because the callback may clear the cache.
void deliver(int request, std::optional<Rows> rows) {
    // If request 4 comes while 3 is being fetched, the scores of 3 still go into the cache, but
    // only 4 is answered.
    if (request != cache().request) return;
    try {
        cache().pending.callOnce(rows ? &*rows : nullptr);
    } catch (const std::exception& error) {
        // A failing callback is logged here, so that its exception does not run on into the code
        // that brought the reply or the name.
        Log::error(std::string("Error on NewLeaderboardCache.onGotName callback: ") + error.what());
    }
}

Ref<NewLeaderboardPlayer> makeRow(const msg::TournamentScore& entry, int rank) {
    return make<NewLeaderboardPlayer>(entry.user_id(), rank, entry.score(), entry.stars(), entry.user_id_type());
}

Rows readNeighbors(const Reply& reply) {
    // Without the first neighbour the others are not looked at.
    if (!reply.has_neighbor0()) return {};
    Rows rows;
    // Neighbours carry their own rank, as they can stand anywhere on the board. The top rows are
    // numbered by position instead.
    const auto add = [&](const msg::TournamentScore& entry) { rows.push_back(makeRow(entry, entry.rank())); };
    add(reply.neighbor0());
    if (reply.has_neighbor1()) add(reply.neighbor1());
    if (reply.has_neighbor2()) add(reply.neighbor2());
    if (reply.has_neighbor3()) add(reply.neighbor3());
    return rows;
}

Board readBoard(const Reply& reply) {
    Rows top;
    // The size is read before the row is added, so the first entry gets rank 1.
    for (const auto& entry : reply.scores()) top.push_back(makeRow(entry, static_cast<int>(top.size()) + 1));
    return {.top = top,
            .neighbors = readNeighbors(reply),
            .fetched = EventClock::now(),
            .rank = reply.player_rank(),
            .score = reply.player_score(),
            .stars = reply.player_stars(),
            .percentile = reply.percentile(),
            .tier = reply.reward_tier(),
            .neighborIndex = reply.has_neighbor_score_index() ? reply.neighbor_score_index() : -1,
            .leaderIndex = reply.has_top_score_index() ? reply.top_score_index() : -1};
}

// Waits for the names of the neighbours too, though only the top rows are delivered: the
// neighbours are read later through getPlayerNeighbors.
void deliverWithNames(int request, const Board& board) {
    // The rows are copied before any name is asked for, because the last name may run a callback
    // that clears the cache holding this board.
    Rows rows = board.top;
    rows.insert(rows.end(), board.neighbors.begin(), board.neighbors.end());
    // All rows share this one callback and its count. With 10 top rows and 4 neighbours, the
    // fourteenth name delivers. The count is complete from the start, since a row may call back at
    // once.
    const Callback<> onGotName = [request, top = board.top, loadCount = rows.size()]() mutable {
        if (--loadCount == 0) deliver(request, top);
    };
    for (const auto& row : rows) row->getUserName(onGotName);
}

void onGotScores(int request, const Tournament& tournament, const Reply* reply) {
    if (!reply) return deliver(request, std::nullopt);
    // Stored whatever the request number, so a late reply still saves a fetch.
    if (!reply->scores().empty()) return deliverWithNames(request, cache().boards[tournament.id()] = readBoard(*reply));

    cache().boards.erase(tournament.id());
    // An empty board with its time marks a finished tournament that nobody played, so that it is
    // not fetched again.
    if (tournament.isOver()) cache().boards[tournament.id()].fetched = EventClock::now();
    deliver(request, std::nullopt);
}

void loadTournamentLeaders(int request, const Ref<Tournament>& tournament) {
    if (!TolvanePelmo::netAvailable()) {
        TournamentScreens::port().showNotConnected();
        return deliver(request, std::nullopt);
    }
    // The reply's function holds a reference to the tournament, which keeps it alive until the
    // scores arrive.
    TournamentEvent::getTournamentScores(
        tournament->id(), [request, tournament](const Reply* reply) { onGotScores(request, *tournament, reply); });
}

} // namespace

void getLeadersForTournament(const Ref<Tournament>& tournament, const Callback<const Rows*>& callback) {
    // Counted up before anything else, so that an earlier fetch is outdated even if this request
    // is answered from the cache.
    const int request = ++cache().request;
    cache().pending = callback.retained();
    // Boards of another event are dropped before the lookup below. Without a current event the
    // cache stays as it is.
    if (const auto event = TournamentEvent::getCurrentEvent(); event && event->id() != cache().lastEventID) {
        resetCache();
        cache().lastEventID = event->id();
    }
    if (!tournament || !tournament->hasStarted()) return deliver(request, std::nullopt);
    if (cache().boards.contains(tournament->id())) return deliver(request, boardOf(tournament->id()).top);
    loadTournamentLeaders(request, tournament);
}

void clearCacheForTournament(const Ref<Tournament>& tournament) {
    if (!tournament) return;
    // For an end at 1000, a board fetched at 1000 or later stays. One fetched at 900 goes, as
    // scores may have changed since.
    const bool isFinal = tournament->isOver() && tournament->timeEnd() <= boardOf(tournament->id()).fetched;
    if (!isFinal) cache().boards.erase(tournament->id());
}

// Leaves a waiting request alone; its reply is stored and delivered as usual.
void resetCache() {
    cache().boards.clear();
}

int getPlayerRank(int tournamentID) {
    return boardOf(tournamentID).rank;
}

int getPlayerScore(int tournamentID) {
    return boardOf(tournamentID).score;
}

int getPlayerStars(int tournamentID) {
    return boardOf(tournamentID).stars;
}

int getPlayerPercentile(int tournamentID) {
    return boardOf(tournamentID).percentile;
}

int getPlayerTier(int tournamentID) {
    return boardOf(tournamentID).tier;
}

Rows getPlayerNeighbors(int tournamentID) {
    return boardOf(tournamentID).neighbors;
}

int getPlayerNeighborScoreIndex(int tournamentID) {
    return boardOf(tournamentID).neighborIndex;
}

int getPlayerLeaderScoreIndex(int tournamentID) {
    return boardOf(tournamentID).leaderIndex;
}

std::string formatPlayerName(const std::string& name) {
    // Tested before the split, so a player without a name shows the same mark as an unknown one.
    if (name.empty()) return PlayerNames::UNKNOWN;
    std::vector<std::string> words = Text::split(LocalizedStrings::toUpperCase(name), " ");
    // Starts at the second word, so a name of one word is only put in capitals.
    for (size_t i = 1; i < words.size(); ++i) words[i] = Text::left(words[i], 1) + ".";
    return Text::join(words, " ");
}

std::string getFormattedCurrentPlayerName() {
    return formatPlayerName(PlayerNames::ofSelf());
}

} // namespace NewLeaderboardCache
