// Who is playing, as the login knows it.
#pragma once

#include "pelmo/core/ports/Port.h"

#include <string>

class Identity : public Port<Identity> {
public:
    // With the social login or the maker's account; a guest is not logged in.
    virtual bool isLoggedIn() { return false; }
    // The social-login service's current id, a guest's too; empty when it has none.
    virtual std::string getZezeID() { return {}; }
};
