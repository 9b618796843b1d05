// The hole on the table: starting one, and what it is doing.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class HoleInPlay : public Port<HoleInPlay> {
public:
};
