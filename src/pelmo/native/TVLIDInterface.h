// The maker's own account, with which a player signs in where the social-login service is missing.
#pragma once

#include "base/Callback.h"

#include <string>

class TVLIDInterface {
public:
    // Never log these.
    static std::string& UserName;
    static std::string& Email;
    // Set while the player is signed in.
    static std::string& AccessToken;

    // Loads the sign-in of an earlier run.
    static void init();
    static bool isAuthed() { return !AccessToken.empty(); }

    // Shows the sign-in page. False, and nothing else, while it is open already; otherwise `onDone` runs once, later,
    // with false on a device without web views. Cancelling also forgets an earlier sign-in.
    static bool startTVLIDLoginWebview(const Callback<bool>& onDone);
    static void close();
    static void clear();
};
