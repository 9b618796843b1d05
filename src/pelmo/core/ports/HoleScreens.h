// The dialogs before, during and after a hole.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <optional>
#include <string>

class HoleScreens : public Port<HoleScreens> {
public:
    // Gives the Back key to the open hole dialog; on the pause menu it abandons the hole. False when none is open.
    virtual bool handleBackKey() { return false; }
    // Opens the pause menu of the hole in play, with its interstitial allowed.
    virtual void pauseByBackKey() {}

    // The hole of the open hole dialog; nothing while it is closed.
    virtual std::optional<int> dialogHoleID() { return std::nullopt; }
    // Clears NewHoleInNOutDialog::firstTimeFirstHoleFlag.
    virtual void clearFirstTimeFirstHoleFlag() {}
};
