// Plain pop-ups, spinners and banners, for floors that draw nothing.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class Alerts : public Port<Alerts> {
public:
};
