// Today's best scores on the daily hole.
#include "pelmo/screens/daily/DailyHighScores.h"

#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"

#include <algorithm>

namespace DailyHighScores {

namespace {

// Sends a score for the daily hole and turns the reply into leaderboard rows. A score in the reply
// is stored in PlayerItems first, because addSelf reads it from there when it inserts the player.
// Users who are not among the friends are then looked up, and the rows go to onLoaded in the order
// of the entries.
constexpr size_t FULL_LIST = 5;

struct Entry {
    msg::UserID user;
    int score = 0;
};

void takeOwnScore(int score) {
    if (!PlayerItems::HolesPlayed()->contains(Daily::HOLE_ID)) return;
    // Read before clearHole, so that the update can put the stars back beside the new score.
    const int stars = PlayerItems::getHoleStars(Daily::HOLE_ID);
    PlayerItems::clearHole(Daily::HOLE_ID);
    PlayerItems::updateHole(Daily::HOLE_ID, score, stars);
}

void addSelf(std::vector<Entry>& entries) {
    const auto self = FriendsList::getSelfData();
    const int score = PlayerItems::getHoleScore(Daily::HOLE_ID);
    const auto isSelf = [&](const Entry& entry) { return FriendsList::getFriendByUserID(entry.user) == self; };
    if (!self || score <= 0 || std::ranges::any_of(entries, isSelf)) return;
    // This relies on entries being sorted from high to low. With 90, 70, 50 and an own score of
    // 70, the player goes before the 50 and so after the equal 70.
    const auto beaten = std::ranges::find_if(entries, [&](const Entry& entry) { return entry.score < score; });
    // A player who beats nobody is added at the end only while there are fewer than five entries.
    // One who beats somebody is inserted even into a full list, which then has six.
    if (beaten != entries.end() || entries.size() < FULL_LIST) entries.insert(beaten, {self->userid(), score});
}

std::vector<Ref<FriendData>> rowsOf(const std::vector<Entry>& entries, const Value& strangers) {
    std::vector<Ref<FriendData>> rows;
    for (const Entry& entry : entries) {
        Ref<FriendData> row = FriendsList::getFriendByUserID(entry.user);
        if (!row && strangers[entry.user.user_id()].isSet()) row = make<FriendData>(strangers[entry.user.user_id()]);
        // A user found neither among the friends nor in the lookup gets no row, so there can be
        // fewer rows than entries.
        if (!row) continue;
        msg::HoleStats stats;
        stats.set_hole_id(Daily::HOLE_ID);
        stats.set_score(entry.score);
        stats.set_stars(1);
        row->setHolesPlayed({stats});
        rows.push_back(row);
    }
    return rows;
}

void onGetHighScoresReply(const msg::GetHighScoresReply& reply, const OnLoaded& onLoaded) {
    if (reply.has_player_score()) takeOwnScore(reply.player_score());
    std::vector<Entry> entries;
    // Users and scores are matched by index, so the shorter list sets the limit.
    for (int i = 0; i < std::min(reply.users_size(), reply.scores_size()); ++i) {
        entries.push_back({reply.users(i), reply.scores(i)});
    }
    addSelf(entries);

    std::vector<std::string> unknown;
    for (const Entry& entry : entries) {
        if (!FriendsList::getFriendByUserID(entry.user)) unknown.push_back(entry.user.user_id());
    }
    // Ranks count from 1 and places from 0: rank 3 gives place 2.
    const int place = reply.has_player_rank() ? reply.player_rank() - 1 : -1;
    // Everything is captured by value, since the lookup may answer after these locals are gone.
    const auto finish = [entries, place, onLoaded](const Value& users) { onLoaded(rowsOf(entries, users), place); };
    unknown.empty() ? finish({}) : ZezeRerovivad::getUsers(unknown, finish);
}

} // namespace

void getHighScores(int score, const OnLoaded& onLoaded) {
    msg::GetHighScores request;
    request.set_hole_id(Daily::HOLE_ID);
    request.set_score(score);
    ServerGate::sendMessage(request, [onLoaded](const ServerError*, const msg::GetHighScoresReply* reply) {
        if (reply) onGetHighScoresReply(*reply, onLoaded);
    });
}

} // namespace DailyHighScores
