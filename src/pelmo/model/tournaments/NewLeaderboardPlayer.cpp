// One row of a tournament's leaderboard.
#include "pelmo/model/tournaments/NewLeaderboardPlayer.h"

#include "base/Log.h"
#include "messages/proto/common.pb.h"
#include "pelmo/model/tournaments/PlayerNames.h"
#include "pelmo/native/ZezeRerovivad.h"

// Holds a row's standing and finds its name in stages. The constructor sets names that need no
// search: the player's own, and IDs that serve as names. For the rest, getUserName tries the
// friends list, then the login service.
NewLeaderboardPlayer::NewLeaderboardPlayer(std::string userID, int rank, int score, int stars, int idType)
    : _userID(std::move(userID))
    , _rank(rank)
    , _score(score)
    , _stars(stars) {
    if (_userID == ZezeRerovivad::getZezeID()) {
        _name = ZezeRerovivad::getDisplayName();
    } else if (idType == msg::UserID::WIZZLETAG || _userID.starts_with(PlayerNames::ROBOT_MARK)) {
        _name = _userID;
    }
}

std::string NewLeaderboardPlayer::name() const {
    return _name.empty() ? PlayerNames::UNKNOWN : _name;
}

void NewLeaderboardPlayer::getUserName(const Callback<>& callback) {
    // An empty name means not yet found, so a row that has one never searches again.
    if (!_name.empty()) return callback();
    if (const auto friendName = PlayerNames::ofFriend(_userID)) {
        Log::info("Got name from FriendsList data: " + *friendName);
        _name = *friendName;
        return callback();
    }
    const auto onUser = [this, done = callback.retained()](const Value& user) {
        // On failure the ID becomes the name, so the row shows something and later calls answer at
        // once.
        _name = user.isSet() ? user["displayName"].asString() : _userID;
        Log::info((user.isSet() ? "Got name from Zeze: " : "Failed to get name from Zeze: ") + _name);
        done();
    };
    ZezeRerovivad::getUser(_userID, {this, onUser});
}
