// The player's friends, and the player's own entry among them.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/friends/FriendData.h"

#include <string>
#include <vector>

struct ServerError;
namespace msg {
class UserID;
}

namespace FriendsList {

// By social-login id or Facebook id; empty for a stranger, and for every other kind of id.
Ref<FriendData> getFriendByUserID(const msg::UserID& userid);
// Looks the user up at the social-login service; calls back only when there is one.
void addFriend(const std::string& zezeUserID, const Callback<Ref<FriendData>>& callback = {});
Ref<FriendData> getSelfData();
// Of the friends who play the game, and the player; empty for anybody else.
Ref<FriendData> getFriendByZezeID(const std::string& zezeID);
// Those with a star on the hole, the best score first.
std::vector<Ref<FriendData>> getFriendsByScore(int holeid);
// The named friends, other than the player, whose current hole that is.
std::vector<Ref<FriendData>> getFriendsByHole(int holeid);
std::vector<Ref<FriendData>> getFriendsByCourse(int courseid);
// The callback hears null on success.
void acceptGift(int giftid, const Callback<const ServerError*>& callback = {});
// Rebuilds the player's own entry.
Ref<FriendData> updateSelf();

} // namespace FriendsList
