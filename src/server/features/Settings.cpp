// The game settings, which also set the client's clock and carry the catalogues.
#include "base/Digest.h"
#include "base/Json.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/Call.h"
#include "server/features/Features.h"

namespace server {
namespace {

// Builds the settings from nothing on each call by letting the `onOverrides` handlers fill an
// empty object. `getSettings` sends this text with an id hashed from it, and the end of an online
// game sends the id alone, so the handlers must give the same text while nothing has changed.
std::string settingsText(Call& call) {
    Value overrides = Value::Object{};
    call.registry.onOverrides(call, overrides);
    return Json::write(overrides);
}

// Changes with the settings, which makes a running client fetch them again.
int32_t configId(const std::string& settings) {
    const Bytes digest = Digest::md5(viewAsBytes(settings));
    // The first four bytes of the digest, as a signed number: FF FF FF FE gives -2, so an id may
    // be negative.
    return ByteReader(digest, Endian::Big).readInt32();
}

msg::GetGameSettingsReply getSettings(Call& call, const msg::GetGameSettings&) {
    const Catalog& catalog = call.registry.catalog;
    msg::GetGameSettingsReply reply;
    reply.set_game_settings(settingsText(call));
    reply.set_config_id(configId(reply.game_settings()));
    reply.set_server_version(msg::CLIENT_VERSION);
    reply.set_server_time(static_cast<double>(call.now));
    *reply.mutable_premium_items() = catalog.premiumItems;
    *reply.mutable_store_products() = catalog.products;
    *reply.mutable_buffs() = catalog.buffs;
    // Runs last, over the filled reply; a handler that changed the settings text here would leave
    // the id above not matching it.
    call.registry.onSettings(call, reply);
    return reply;
}

msg::GetStoreProductsReply getStoreProducts(Call& call, const msg::GetStoreProducts&) {
    msg::GetStoreProductsReply reply;
    *reply.mutable_store_products() = call.registry.catalog.products;
    return reply;
}

} // namespace

void addSettings(Registry& registry) {
    registry.handle<msg::GetGameSettings>(getSettings, Access::Anyone);
    registry.handle<msg::GetStoreProducts>(getStoreProducts);
    // `forTheGame` is called once, at registration, and its result kept for every later call.
    registry.onOverrides.add([file = registry.settings().forTheGame()](Call&, Value& overrides) {
        for (const auto& [name, value] : file.members()) overrides.set(name, value);
    });
    registry.onGameEnd.add([](Call& call, const Game& game, const msg::GameEnd&, msg::GameEndReply& reply) {
        if (!game.offline) reply.set_config_id(configId(settingsText(call)));
    });
}

} // namespace server
