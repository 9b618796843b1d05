// A ready core for the floors above it.
#include "support/CoreFixture.h"

#include "base/Json.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "platform/ObjectStore.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>

namespace {

// An address on the loopback that takes no connections: a port that this process holds, bound and never listening, so
// that whatever is sent there is refused at once. The game's own default is a common port, which on a developer's
// desktop another program may serve.
const std::string& refusingAddress() {
    static const std::string address = [] {
        const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof where;
        if (held < 0 || ::bind(held, reinterpret_cast<sockaddr*>(&where), size) != 0 ||
            ::getsockname(held, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
            throw std::runtime_error("no port of the loopback to hold");
        }
        return fmt::format("http://127.0.0.1:{}", ntohs(where.sin_port));
    }();
    return address;
}

} // namespace

void restoreDefaultSettings() {
    using namespace GameSettings;
#define SETTING(type, name, ...) GameSettings::name = type{__VA_ARGS__};
#define JSON_SETTING(name, json) GameSettings::name = Json::parse(json).value();
#define CONSTANT(type, name, value)
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) RuleSettings::name = type{__VA_ARGS__};
#include "pelmo/rules/RuleSettingsTable.inc"
    Holes.clear();
    // A test that names no server of its own reaches none.
    ServerURL = refusingAddress() + "/client_post";
    AssetsURL = refusingAddress() + "/assets/";
}

void startCore(const std::string& locale) {
    LocalizedStrings::init(locale);
    LocalStorage::init();
    GameSettings::init();
    Settings::init();
}

void restartCore() {
    platform::ObjectStore::closeAll();
    startCore(LocalizedStrings::Locale());
}

void applySettings(std::string_view json) {
    GameSettings::readFromJSON(Json::parse(json).value());
}

void putCachedFile(std::string_view name, std::string_view contents) {
    platform::Files::write(GameAssets::cacheDir() / name, viewAsBytes(contents));
}
