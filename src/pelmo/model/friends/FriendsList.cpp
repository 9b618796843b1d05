// The player's friends, and the player's own entry among them.
#include "pelmo/model/friends/FriendsList.h"

#include "base/Log.h"

Ref<FriendData> FriendsList::getFriendByUserID(const msg::UserID&) {
    notYetBuilt("FriendsList::getFriendByUserID");
    return {};
}

void FriendsList::addFriend(const std::string&, const Callback<Ref<FriendData>>&) {
    notYetBuilt("FriendsList::addFriend");
}

Ref<FriendData> FriendsList::getSelfData() {
    notYetBuilt("FriendsList::getSelfData");
    return {};
}

std::vector<Ref<FriendData>> FriendsList::getFriendsByCourse(int) {
    notYetBuilt("FriendsList::getFriendsByCourse");
    return {};
}

void FriendsList::acceptGift(int, const Callback<const ServerError*>& callback) {
    notYetBuilt("FriendsList::acceptGift");
    callback(nullptr);
}

std::vector<Ref<FriendData>> FriendsList::getFriendsByHole(int) {
    notYetBuilt("FriendsList::getFriendsByHole");
    return {};
}

Ref<FriendData> FriendsList::updateSelf() {
    notYetBuilt("FriendsList::updateSelf");
    return {};
}

Ref<FriendData> FriendsList::getFriendByZezeID(const std::string&) {
    notYetBuilt("FriendsList::getFriendByZezeID");
    return {};
}

std::vector<Ref<FriendData>> FriendsList::getFriendsByScore(int) {
    notYetBuilt("FriendsList::getFriendsByScore");
    return {};
}
