// The maker's own account, with which a player signs in where the social-login service is missing.
#pragma once

#include <string>

class TVLIDInterface {
public:
    static inline std::string UserName;
    static inline std::string Email;
    // Set while the player is signed in. Never log it.
    static inline std::string AccessToken;
};
