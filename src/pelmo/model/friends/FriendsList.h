// The player's friends, and the player's own entry among them.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/friends/FriendData.h"

#include <map>
#include <string>
#include <vector>

struct ServerError;
namespace msg {
class UserID;
}

// Game friends play the game and go by their social-login id. The Facebook and the invitable friends are those who
// match no game friend, and go by their Facebook id. The owners of callbacks are kept alive until they are called.
namespace FriendsList {

using Table = std::map<std::string, Ref<FriendData>>;
using List = std::vector<Ref<FriendData>>;

// Of the last request for the friends' progress.
extern std::optional<Date>& TimeLastProgressUpdate;

// ---- Building

// Reads the stored game friends.
void init();
// Merges in users of the social-login service; without that service, adds the test friends. A list replaces the one
// before: a game friend whom it does not name is dropped, with the picture that the loader kept, unless a gift of the
// player names them; the player and the test friends stay. A list that is not set, as before the service has
// answered, drops nobody.
void initFriends(const Value& users);
// The game friends, then the Facebook friends, as above.
void refreshFriends(const Callback<>& onDone = {});
void refreshFacebookFriends(const Callback<>& onDone = {});
void refreshFacebookInvitableFriends(const Callback<>& onDone = {});
// Looks the user up at the social-login service; calls back only when there is one.
void addFriend(const std::string& zezeUserID, const Callback<Ref<FriendData>>& callback = {});
// Leaves only the player.
void clearFriends();
// Rebuilds the player's own entry.
Ref<FriendData> updateSelf();
// Into the player's store, which is not written.
void save();
// Redraws the map when the answer has come, and then calls back; at once when there is nobody to ask about.
void refreshFriendProgress(const Callback<>& onDone = {});
// A friend of the game whose progress has not come yet, as after a login, before the game data.
bool awaitsProgress();

// ---- Looking up. A search that finds nobody gives an empty Ref.

bool isInitted();
int getNumFriends();
int getNumFacebookFriends();
// The game friends with the player, or else the Facebook friends.
const Table& getFriends(bool gameFriends = true);
const Table& getInvitableFriends();
Table getGameFriendsWithProgress();

Ref<FriendData> getSelfData();
Ref<FriendData> getFriendByZezeID(const std::string& zezeID);
Ref<FriendData> getFriendByFBUID(const std::string& fbuid);
// By social-login id or Facebook id, and by no other kind.
Ref<FriendData> getFriendByUserID(const msg::UserID& userid);
// The named friends, other than the player, whose current hole that is.
List getFriendsByHole(int holeid);
List getFriendsByCourse(int courseid);
// Those with a star on the hole, the player included, the best score first.
List getFriendsByScore(int holeid);
Ref<FriendData> getFriendWithHighScore(int holeid);
// The named Facebook friends, or game friends, whose names begin with the pattern, in any case. None for no pattern.
List searchFriendsByName(const std::string& pattern, bool gameFriends = false);

// ---- Lives. An error is null on success, and a failure changes nothing.

using OnRequested = Callback<const Ref<FriendData>&, const ServerError*>;
// Calls back for each friend; at once for the player and for test friends.
void requestLifeFromFriends(const List& friends, bool gameFriends = true, const OnRequested& callback = {});
// The same requests in one message, which leaves the gifts and the friends' waits alone. Neither the player nor test
// friends are asked or called back.
void requestLifeFromFriendsBatch(const List& friends, bool gameFriends = true, const OnRequested& callback = {});
// Answers the friend's request, when there is one; called back with the server's refusal, or none once it is sent.
void sendLifeToFriend(const Ref<FriendData>& receiver, const Callback<const ServerError*>& callback = {});
void sendGift(const msg::UserID& to, int giftid, const Callback<const ServerError*>& callback = {});
void acceptGift(int giftid, const Callback<const ServerError*>& callback = {});

// ---- Messages: one a day to each friend

bool canSendBrag(const FriendData& receiver);
void sentBragToFriend(const FriendData& receiver);

} // namespace FriendsList
