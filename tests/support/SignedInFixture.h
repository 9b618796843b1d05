// A client that is signed in, over real HTTP, to a local server of its own with an empty database.
#pragma once

#include "server/LocalServer.h"
#include "support/ClientFixture.h"

// The server shares the test's virtual clock. No settings or game data have been asked for yet.
class SignedInFixture : public ClientFixture {
protected:
    // The server's data from a packaged folder of the test's own, if it gives one.
    explicit SignedInFixture(const std::filesystem::path& packagedFolder = {});

    // Signs out, and in again as another player of the same server.
    void switchPlayer(const std::string& zezeID);

    server::LocalServer localServer;
};
