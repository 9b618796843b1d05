// The client against the game's own server.
#include "messages/proto/player.pb.h"
#include "messages/proto/settings.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Files.h"
#include "platform/Zip.h"
#include "support/LogCapture.h"
#include "support/SignedInFixture.h"

namespace {

using LocalServerLink = SignedInFixture;

server::Options blankServer() {
    server::Options options;
    options.packagedFolder = platform::Files::packagedDir();
    return options;
}

TEST_F(LocalServerLink, EachPlayerKeepsAnAccountThatOnlyTheirSecretOpens) {
    const LogCapture log;
    const std::string first = account.current.zezeID;
    const uint32_t firstAccount = ServerGate::server()->getSessionID();
    EXPECT_TRUE(ask(msg::GetPlayerInfo()).reply);

    switchPlayer("somebody-else");
    EXPECT_NE(ServerGate::server()->getSessionID(), firstAccount);
    switchPlayer(first);
    EXPECT_EQ(ServerGate::server()->getSessionID(), firstAccount);
    EXPECT_FALSE(log.contains(account.token));
    EXPECT_FALSE(log.contains(std::to_string(ServerGate::server()->getSessionKey())));

    ServerGate::disconnect();
    account.token = "not-the-secret-of-this-player";
    EXPECT_FALSE(signIn());
}

TEST_F(LocalServerLink, AnUnknownGuestGetsInOnlyByAskingForAnAccount) {
    ServerGate::disconnect();
    account.current = {.zezeID = "a-guest", .guest = true};
    EXPECT_FALSE(signIn());
    TolvanePelmo::setNetAvailable(false);
    EXPECT_TRUE(ask(msg::GetGameSettings()).reply);
    EXPECT_TRUE(signIn(false, true));
}

TEST_F(LocalServerLink, TwoQueuedRequestsOutliveAServerThatForgotTheirSession) {
    server::Options options = blankServer();
    options.port = localServer.port();
    localServer.stop();
    const server::LocalServer blank(options);
    // A server started afresh for the device's own game, as a developer's is: another server would not be taken.
    LocalStorage::GameData().erase("server");

    const LogCapture log;
    const auto first = send(msg::GetPlayerInfo());
    const auto second = send(msg::GetPlayerInfo());
    waitFor([&] { return first->calls + second->calls == 2; });
    EXPECT_TRUE(log.contains("calling reconnect"));
    EXPECT_TRUE(first->reply && second->reply);
}

// A server of another database behind the device's own server's address gives no session: the device keeps the game
// of the server that it first signed in to, and says why it takes none. So does the server that the game runs in its
// data folder, when that folder's game is another server's.
TEST_F(LocalServerLink, AnotherServerBehindTheOwnAddressGivesNoSession) {
    const std::string own = LocalStorage::GameData()["server"].asString();
    ASSERT_FALSE(own.empty());
    server::Options options = blankServer();
    options.port = localServer.port();
    localServer.stop();
    const server::LocalServer other(options);
    for (const bool builtIn : {false, true}) {
        ServerGate::setBuiltInServer(builtIn);
        connectTo(other.url());

        const LogCapture log;
        EXPECT_FALSE(signIn());
        EXPECT_TRUE(ServerGate::server()->refusedAsAnotherServer());
        EXPECT_TRUE(log.contains("is not the one whose game this device keeps"));
        EXPECT_EQ(LocalStorage::GameData()["server"].asString(), own);
    }
}

// The server that the game runs in its data folder is that folder's own under any name, once it keeps the folder's
// game (a folder of an earlier build learns it at its next sign-in there): made anew, having lost its database, its
// copy and its name, it is signed in to and filled as an empty database is.
TEST_F(LocalServerLink, TheFoldersOwnServerMadeAnewIsStillItsOwn) {
    ServerGate::setBuiltInServer(true);
    connectTo(localServer.url());
    ASSERT_TRUE(signIn());
    const std::string first = LocalStorage::GameData()["server"].asString();

    server::Options options = blankServer();
    options.port = localServer.port();
    localServer.stop();
    const server::LocalServer madeAnew(options);
    ServerGate::disconnect();
    const LogCapture log;
    EXPECT_TRUE(signIn());
    EXPECT_TRUE(log.contains("The game's own server was made anew"));
    EXPECT_NE(LocalStorage::GameData()["server"].asString(), first);
    EXPECT_TRUE(ask(msg::GetPlayerInfo()).reply);
}

TEST_F(LocalServerLink, ListedFilesAreUnpackedAndNotFetchedAtTheNextStart) {
    server::Options options = blankServer();
    options.assetFolder = dataDir() / "served";
    platform::Files::write(options.assetFolder / "pack.zip", platform::Zip::write({{"hello.txt", toBytes("hello")}}));
    platform::Files::write(options.assetFolder / "assets.json",
                           viewAsBytes(R"({"assets": [{"filename": "pack.zip", "required": true}]})"));

    for (const bool firstStart : {true, false}) {
        const server::LocalServer started(options);
        restartCore();
        connectTo(started.url());
        applySettings(ask(msg::GetGameSettings()).reply->game_settings());
        EXPECT_EQ(AssetDownloads::getNumRequiredAssetsToLoad(), firstStart ? 1 : 0);

        bool done = false;
        AssetDownloads::callAfterDownloadComplete([&] { done = true; });
        waitFor([&] { return done; });
        EXPECT_EQ(GameAssets::readText("hello.txt"), "hello");
    }
}

} // namespace
