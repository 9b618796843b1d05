// A client with a running scheduler and open storage, ready to be pointed at a server.
#include "support/ClientFixture.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "platform/App.h"
#include "zeph/TimeMan.h"

ClientFixture::ClientFixture() {
    TimeMan::init();
    platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    AssetDownloads::init();
}

void ClientFixture::connectTo(const std::string& url) {
    // Both URLs replace the refusing ones from restoreDefaultSettings, and are in place before
    // initServerObject runs.
    GameSettings::ServerURL = url + "/client_post";
    GameSettings::AssetsURL = url + "/assets/";
    ServerGate::initServerObject();
    TolvanePelmo::setNetAvailable(true);
}

bool ClientFixture::signIn(bool showError, bool guestLogin) {
    // Shared with the callback, since the wait can give up first and a late answer would otherwise
    // write to a dead local.
    const auto result = std::make_shared<std::optional<bool>>();
    ServerGate::ensureSignedIn([result](bool success) { *result = success; }, showError, guestLogin);
    waitFor([&] { return result->has_value(); });
    // Still empty after a wait that ran out, which counts as not signed in.
    return result->value_or(false);
}

void ClientFixture::waitFor(const std::function<bool()>& condition) {
    // Not fatal: the caller goes on after a timeout.
    EXPECT_TRUE(runUntil(condition, 60)) << "still waiting after a minute";
}
