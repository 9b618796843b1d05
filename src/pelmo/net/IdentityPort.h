// Answers the Identity port.
#pragma once

#include "pelmo/core/ports/Identity.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"

// Takes the login state from LoginHelper, the player's view, but the id from the cached service
// profile.
class IdentityPort : public Identity {
public:
    bool isLoggedIn() override { return LoginHelper::isLoggedIn(); }
    std::string getZezeID() override { return ZezeRerovivad::getZezeID(); }
};
