// The dialogs of the daily challenge.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class DailyScreens : public Port<DailyScreens> {
public:
    // Closes the rules pop-up when it is on top, or else gives the Back key to the daily screen. False when that screen
    // is not open.
    virtual bool handleBackKey() { return false; }

    // NewDailyScreen is open.
    virtual bool dailyScreenOpen() { return false; }
};
