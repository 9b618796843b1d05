// What signing in needs of the social-login service. Unless a test plugs in its own, the service answers.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class SocialAccount : public Port<SocialAccount> {
public:
    struct User {
        std::string zezeID;
        std::string email = {};
        bool guest = false;
    };

    // Whether there is a named account or a guest to sign in with.
    virtual bool canSignIn();
    virtual User user();
    // An empty token is a failure.
    virtual void getAuthToken(const Callback<const std::string&>& onToken);
};
