// The application's own flows: data refresh, entering the map, overlays, deep links.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class AppFlows : public Port<AppFlows> {
public:
    // After every successful sign-in but the silent repair of a lost session: re-checks unverified purchases and
    // reloads the settings, then the tournament data and the daily videos.
    virtual void onSignedIn() {}
    // The result of a sign-in that had no callback of its own. Success registers the push token and, once the friends
    // are there, asks for the game data. Failure while the game data is awaited goes on to the title, offline.
    virtual void onConnected(bool /*success*/) {}
    // The server has refused this version: switches all input off for good, and lets every tap open the store page.
    virtual void lockForUpdate() {}

    // The line of the loading screen.
    virtual void setLoadingText(const std::string& /*text*/) {}
};
