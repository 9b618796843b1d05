// The friends registry and the client's mail, for the floors below model/.
#pragma once

#include "pelmo/core/ports/Port.h"

#include <string>

class Value;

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
};
