// A season's leaderboard by prize tiers, with the player's newest points worked in and the rows' names looked up.
#include "pelmo/model/tournaments/SeasonLeaderboard.h"

#include "base/Text.h"
#include "messages/proto/common.pb.h"
#include "pelmo/model/tournaments/PlayerNames.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeMan.h"

#include <algorithm>

// The search for the missing names of one tier.
class SeasonLeaderboard::FriendLookup : public RefCounted {
public:
    // The count is taken from _namesToFetch and not from `keys`, which has been moved from by
    // then. This works because _namesToFetch is declared before _numberOfNamesLeft and so is
    // filled first; keep the fields in that order.
    FriendLookup(SeasonLeaderboard* board, std::vector<std::string> keys, Callback<> callback)
        : _board(board)
        , _namesToFetch(std::move(keys))
        , _numberOfNamesLeft(_namesToFetch.size())
        , _callback(std::move(callback)) {}

    void find() {
        for (const std::string& key : _namesToFetch) fetchNameFromSocialService(key);
    }

private:
    void fetchNameFromSocialService(const std::string& key) {
        if (const auto name = PlayerNames::ofFriend(key)) return store(key, *name);
        ZezeRerovivad::getUser(key, {this, &FriendLookup::onGotSocialInfo});
    }

    void onGotSocialInfo(const Value& user, const std::string& key) {
        const bool isRobot = !user.isSet() && Text::contains(key, PlayerNames::ROBOT_MARK);
        store(key, isRobot ? key : user["displayName"].asString());
    }

    void store(const std::string& key, const std::string& name) {
        const Ref<SeasonLeaderboard> board = _board.lock();
        // Once the board is gone or cleaned up, names are neither stored nor counted, so the
        // callback does not run.
        if (!board || !board->_enabled) return;
        board->_playerNames[key] = name;
        // Each key counts down once, also one that is listed twice, so the callback waits for the
        // last answer: three keys give one call, after the third.
        if (--_numberOfNamesLeft == 0) _callback();
    }

    WeakRef<SeasonLeaderboard> _board;
    std::vector<std::string> _namesToFetch;
    size_t _numberOfNamesLeft;
    Callback<> _callback;
};

void SeasonLeaderboard::request(int seasonID, const Callback<bool>& onReceived) {
    msg::GetSeasonScores message;
    message.set_id(seasonID);
    const auto onReply = [this, onReceived](const ServerError*, const msg::GetSeasonScoresReply* reply) {
        // An answer that arrives after cleanup() is dropped without a call to onReceived.
        // Otherwise the rows are stored first, so that onReceived can already read them from the
        // board.
        if (!_enabled) return;
        if (reply) onScoreDataReceived(*reply);
        onReceived(reply != nullptr);
    };
    ServerGate::sendMessage(message, {this, onReply}, {.retry = false});
}

// The reply is taken by value because the reconciling rewrites its rows. That has to happen before
// they are copied into the fields below, or the board would keep the old places.
void SeasonLeaderboard::onScoreDataReceived(msg::GetSeasonScoresReply reply) {
    reconcilePlayerScoreWithCache(reply);
    _hasScoreData = true;
    _scoreData.assign(reply.rank_scores().begin(), reply.rank_scores().end());
    if (!reply.has_player_score()) return;

    _playerScore = reply.player_score();
    _neighborScores.assign(reply.neighbor_scores().begin(), reply.neighbor_scores().end());
    std::erase_if(_neighborScores, [&](const auto& row) { return row.accountid() == _playerScore->accountid(); });
}

// The board stands as it did when the last event ended, while the player's points are today's.
void SeasonLeaderboard::reconcilePlayerScoreWithCache(msg::GetSeasonScoresReply& reply) {
    // Covers a reply without a player's row too, as its score reads as 0. It must come before
    // mutable_player_score(), which would create the row and make has_player_score() true for the
    // caller.
    if (reply.player_score().score() == 0) return;
    msg::SeasonScore& player = *reply.mutable_player_score();
    bool placed = false;
    // Gives the player the place of the first row that does not beat them; a tie goes to the
    // player. With 500 points against 900 (place 1), 500 (place 2) and 400 (place 3), the player
    // gets place 2, and `placed` keeps the row of 400 from changing that. It relies on tiers and
    // rows coming best first.
    const auto takePlaceOf = [&](const msg::SeasonScore& row) {
        if (placed || player.score() < row.score()) return false;
        player.set_place(row.place());
        return placed = true;
    };
    // Wipes the row where the player stood before, so that they are not listed twice. If they move
    // from place 5 to place 2, their row at 5 gets account 0, which getNameForScore no longer
    // takes for the player. A row at the player's present place stays.
    const auto blankIfStale = [&](msg::SeasonScore& row, const char* name) {
        if (row.accountid() != player.accountid() || row.place() == player.place()) return;
        row.set_accountid(0);
        row.set_name(name);
    };

    for (msg::SeasonRankScoreData& tier : *reply.mutable_rank_scores()) {
        // The player's tier is the first whose last score they reach; one without a last score is
        // open to everyone. With last scores of 1000 and 600, a player with 700 points lands in
        // the second.
        const bool reachesTier = !tier.has_last_score() || tier.last_score().score() <= player.score();
        if (_playerRank == -1 && reachesTier) _playerRank = tier.rank();
        for (msg::SeasonScore& row : *tier.mutable_top_scores()) {
            takePlaceOf(row);
            blankIfStale(row, PlayerNames::UNKNOWN);
        }
        // Must stay ahead of the mutable_last_score() calls, which would create a row that the
        // tier does not have.
        if (!tier.has_last_score()) continue;
        // The copy already carries the new place, so the check after it finds equal places and
        // leaves the row alone.
        if (takePlaceOf(tier.last_score())) *tier.mutable_last_score() = player;
        blankIfStale(*tier.mutable_last_score(), "Tester");
    }
}

void SeasonLeaderboard::cleanup() {
    _enabled = false;
    _playerNames.clear();
}

const msg::SeasonRankScoreData* SeasonLeaderboard::getScoreDataForRank(int tier) const {
    const auto found = std::ranges::find(_scoreData, tier, &msg::SeasonRankScoreData::rank);
    return found == _scoreData.end() ? nullptr : &*found;
}

// Each source is tried only while the name is still empty: the player's own name for their own
// row, then the name in the row itself if its type says that it is one, then what findNames has
// looked up by the id in that field.
std::string SeasonLeaderboard::getNameForScore(const msg::SeasonScore* score) const {
    if (!score) return PlayerNames::UNKNOWN;
    std::string name;
    if (_playerScore && score->accountid() == _playerScore->accountid()) name = PlayerNames::ofSelf();
    if (name.empty() && score->name_type() == msg::UserID::WIZZLETAG) name = score->name();
    if (name.empty() && _playerNames.contains(score->name())) name = _playerNames.at(score->name());
    return name.empty() ? PlayerNames::UNKNOWN : name;
}

void SeasonLeaderboard::findNames(int tier, const Callback<>& onFound) {
    std::vector<std::string> missing;
    const auto want = [&](const msg::SeasonScore& row) {
        if (row.name_type() == msg::UserID::WIZZLETAG || _playerNames.contains(row.name())) return;
        missing.push_back(row.name());
    };
    if (const msg::SeasonRankScoreData* rows = getScoreDataForRank(tier)) {
        std::for_each(rows->top_scores().begin(), rows->top_scores().end(), want);
        if (rows->has_last_score()) want(rows->last_score());
    }
    // The neighbours' names are needed only together with the player's own tier. A key that occurs
    // both here and in the tier is listed twice, which FriendLookup's count allows for.
    if (tier == _playerRank) std::ranges::for_each(_neighborScores, want);
    if (missing.empty()) return;
    // The names of friends are found at once, inside find(). Waiting a frame keeps onFound from
    // running before findNames has returned.
    TimeMan::callAfterNextFrame({make<FriendLookup>(this, missing, onFound), &FriendLookup::find});
}
