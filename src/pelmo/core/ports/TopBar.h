// The top bar with its counters, the HUD-state stack and the footer.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class Value;

class TopBar : public Port<TopBar> {
public:
    // Makes an inbox item of a push message, from its "message" and "from".
    virtual void addPush(const Value& /*payload*/) {}
};
