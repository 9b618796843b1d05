// The hole on the table: starting one, and what it is doing.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class HoleInPlay : public Port<HoleInPlay> {
public:
    // A board exists and its hole is not over.
    virtual bool inProgress() { return false; }
    // That board's draw pile is a full deck.
    virtual bool uses52CardRules() { return false; }
};
