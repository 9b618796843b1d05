// A buff that the player has activated. PlayerItems keeps these, and saves them.
#pragma once

#include "base/Value.h"

struct ActiveBuffInfo {
    int buffID = 0;
    // On the server's clock.
    Date buffStartDate;
    Date buffEndDate;

    bool operator==(const ActiveBuffInfo&) const = default;
};
