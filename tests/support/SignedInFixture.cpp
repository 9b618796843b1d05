// A client that is signed in, over real HTTP, to a local server of its own with an empty database.
#include "support/SignedInFixture.h"

#include "platform/Clock.h"
#include "platform/Files.h"

SignedInFixture::SignedInFixture(const std::filesystem::path& packagedFolder)
    : localServer({
          .dataFolder = {},
          .packagedFolder = packagedFolder.empty() ? platform::Files::packagedDir() : packagedFolder,
          .clock = &platform::Clock::epochMilliseconds,
          .debugCommands = true,
          .instantWins = true,
      }) {
    connectTo(localServer.url());
    EXPECT_TRUE(signIn());
}

void SignedInFixture::switchPlayer(const std::string& zezeID) {
    ServerGate::disconnect();
    account.current = {zezeID};
    EXPECT_TRUE(signIn());
}
