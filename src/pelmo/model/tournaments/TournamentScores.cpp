// Sending the player's tournament scores to the server, and fetching everyone's.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "base/Log.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"

#include <fmt/format.h>

namespace {

// The Zeze id goes before the Facebook one. The id and its type are chosen by the same test and
// must stay in step, or the id would be sent as the wrong kind.
msg::TournamentScore ownEntry(int score, int medals) {
    const std::string zezeID = ZezeRerovivad::getZezeID();
    msg::TournamentScore entry;
    entry.set_user_id(zezeID.empty() ? ZezeRerovivad::getFBUID() : zezeID);
    entry.set_user_id_type(zezeID.empty() ? msg::UserID::FACEBOOK : msg::UserID::ZEZEID);
    entry.set_rank(-1);
    entry.set_score(score);
    entry.set_stars(medals);
    return entry;
}

} // namespace

// The error is not handed on, so the callback can judge the outcome only by the reply pointer.
void TournamentEvent::getTournamentScores(int tournamentID,
                                          const Callback<const msg::GetTournamentScoresReply*>& callback) {
    msg::GetTournamentScores request;
    request.set_tournament_id(tournamentID);
    ServerGate::sendMessage(
        request,
        [done = callback.retained()](const ServerError*, const msg::GetTournamentScoresReply* reply) { done(reply); });
}

// Builds the player's own entry, adds the checksum and sends it. onDone gets true when the server
// answers without an error.
void TournamentEvent::sendSubmitScoreMessage(int tournamentID, int score, int medals, bool offline,
                                             const Callback<bool>& onDone) {
    msg::SubmitTournamentScore request;
    *request.mutable_score() = ownEntry(score, medals);
    request.set_offline(offline);
    request.set_tournament_id(tournamentID);
    msg::setChecksum(request, score);

    if (const auto season = Seasons::getCurrentSeason()) season->SetLastCheckedScore(false);
    ServerGate::sendMessage(request, [done = onDone.retained()](const ServerError* error) { done(!error); });
    // Reported without waiting for the server's answer, so it also counts scores whose sending
    // fails.
    EventUtils::customEvent("tournament_score", 1, "1", "tournament", "tournament_play", "n/a",
                            Value::Object{{"tournament_score", std::to_string(score)},
                                          {"tournament_medals", std::to_string(medals)},
                                          {"tournament_id", tournamentID}});
}

void TournamentEvent::submitCumulativeScore(bool offline, const Callback<bool>& onDone) {
    auto tournament = currentTournament();
    // A score can still be sent after the event is over: with no current tournament, it goes to
    // the past event that ended last, to that event's current tournament if it has one and
    // otherwise to its last.
    if (const auto last = getLastEvent(); last && !tournament) {
        tournament = last->getCurrentTournament() ? last->getCurrentTournament() : last->getLastTournament();
    }
    if (!tournament) return onDone(false);

    // The event is looked up from the tournament because it need not be the current one. Both
    // choices above come from a registered event, and the dereference relies on that.
    const auto stats = PlayerItems::getTournamentStats(*getEventForTournament(tournament->id()));
    Log::info(
        fmt::format("Submitting to tournament {}: {} points, {} medals", tournament->id(), stats.score, stats.medals));
    sendSubmitScoreMessage(tournament->id(), stats.score, stats.medals, offline, onDone);
}
