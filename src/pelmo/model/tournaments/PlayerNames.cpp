// The names that leaderboards can show without asking the social-login service.
#include "pelmo/model/tournaments/PlayerNames.h"

#include "messages/proto/common.pb.h"
#include "pelmo/model/friends/FriendsList.h"

// Finds names in the friends list and the player's own data. The ID comes without its type, so it
// is tried as a ZEZEID first, then as a FACEBOOK one.
std::optional<std::string> PlayerNames::ofFriend(const std::string& userID) {
    for (const auto type : {msg::UserID::ZEZEID, msg::UserID::FACEBOOK}) {
        msg::UserID id;
        id.set_user_id(userID);
        id.set_user_id_type(type);
        if (const auto known = FriendsList::getFriendByUserID(id)) return known->name();
    }
    return std::nullopt;
}

std::string PlayerNames::ofSelf() {
    const auto self = FriendsList::getSelfData();
    return self ? self->name() : "";
}
