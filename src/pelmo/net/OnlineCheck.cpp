// Finds out whether the network works: by a small file on the asset server, or failing that by the game server.
#include "pelmo/net/OnlineCheck.h"

#include "messages/proto/diagnostics.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/net/RestHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Clock.h"
#include "zeph/TimeMan.h"

namespace {

constexpr int FILE_TIMEOUT_MS = 9000;

// Straight to the connection: the request manager would start another check, and retry.
void askGameServer(const Callback<bool>& onResult) {
    TolvaneServerConnection* server = ServerGate::server();
    if (!server || !GameSettings::NetCheckWithServer) {
        onResult(false);
        return;
    }
    server->sendMessage(std::make_shared<msg::GetNetCheck>(),
                        [onResult](const ServerError*, const msg::Message* reply) { onResult(reply != nullptr); });
}

} // namespace

void OnlineCheck::checkOnline(const std::string& url, const Callback<bool>& onResult, bool showError) {
    const auto onFile = [done = onResult.retained(), showError](const std::string* text) {
        if (text && !text->empty()) {
            done(true);
            return;
        }
        askGameServer([done, mayShowDialog = showError && TimeMan::isInitialized()](bool online) {
            done(online);
            if (!online && mayShowDialog)
                Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]);
        });
    };
    RestHelper::get(url + "?t=" + std::to_string(platform::Clock::epochMilliseconds()), onFile, FILE_TIMEOUT_MS);
}

void OnlineCheck::checkNetAvailable(const Callback<bool>& onResult, bool showError) {
    checkOnline(GameSettings::OnlineCheckURL(), onResult, showError);
}
