// The friends registry and the client's mail, for the floors below model/.
#pragma once

#include "base/Value.h"
#include "pelmo/core/ports/Port.h"

#include <optional>
#include <string>

namespace msg {
class PlayerProgress;
}

class Friends : public Port<Friends> {
public:
    // As the FriendsList functions of the same names. The users are those of the social-login service, or null.
    virtual void clearFriends() {}
    virtual void init() {}
    virtual void initFriends(const Value& /*users*/) {}

    // Both change the player's own record. The first tells whether the picture was another.
    virtual bool setOwnProfilePic(const std::string& /*url*/) { return false; }
    virtual void setOwnName(const std::string& /*name*/, const std::string& /*facebookID*/) {}

    // Reloads the client's mail from the current local store.
    virtual void initClientNotifications() {}

    virtual bool isInitted() { return true; }
    virtual int getNumFriends() { return 0; }
    // Whether the users hold one whose id the list does not know.
    virtual bool hasStranger(const Value& /*users*/) { return false; }
    virtual void save() {}
    // Empty for none.
    virtual std::string ownFacebookID() { return {}; }

    // Gives the progress to the friend whom it names; false when there is no such friend.
    virtual bool updateProgress(const msg::PlayerProgress& /*progress*/) { return true; }
    // The player's own record takes the player's holes.
    virtual void updateOwnProgress() {}
    virtual void refreshFriendProgress() {}
    virtual std::optional<Date> timeLastProgressUpdate() { return std::nullopt; }
    virtual void setTimeLastProgressUpdate(Date /*time*/) {}
};
