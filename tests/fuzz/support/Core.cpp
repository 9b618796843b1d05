// The core of the game, started once for the fuzz targets that need it.
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "support/Setup.h"

#include <utility>

void startCore() {
    static bool started = false;
    if (std::exchange(started, true)) return;
    startPlatform();
    LocalizedStrings::init("en-US");
    LocalStorage::init();
    GameSettings::init();
    Settings::init();
}
