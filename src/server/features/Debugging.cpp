// The developer console's commands, carried out only by a server that was started for development.
#include "base/Text.h"
#include "messages/Meanings.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "server/Call.h"
#include "server/Player.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Spending.h"

#include <algorithm>
#include <charconv>

namespace server {
namespace {

constexpr int LIVES_CAP = static_cast<int>(Meaning::LIVES.highest);
constexpr int TOKENS_CAP = 1000000;
constexpr int COURSE_CAP = 5555;

// The argument as a count from 0 to `highest`; anything else is refused.
int countOf(const msg::DebugCommand& request, int highest) {
    const std::string& text = request.arg1();
    int value = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value < 0 || value > highest) {
        throw Refusal(msg::ErrorReply::INVALID_DATA, "Not a count: " + Text::left(text, 32));
    }
    return value;
}

msg::GetPlayerInfoReply withPlayerInfo(Call& call) {
    msg::GetPlayerInfoReply reply;
    *reply.mutable_player_info() = playerInfo(call);
    return reply;
}

msg::DebugCommandReply saying(const std::string& text) {
    msg::DebugCommandReply reply;
    reply.set_message(text);
    return reply;
}

// By its SKU or by the product id of either app store.
template <class Product>
bool isNamed(const Product& product, const std::string& productId) {
    return product.sku() == productId || (product.has_google_id() && product.google_id() == productId) ||
           (product.has_itunes_id() && product.itunes_id() == productId);
}

// As if the store had sold it.
msg::GetPlayerInfoReply giveProduct(Call& call, const std::string& productId) {
    const msg::StoreProducts& products = call.registry.catalog.products;
    for (const msg::OtherStoreProduct& product : products.other_products()) {
        if (isNamed(product, productId)) {
            deliver(call, product, call.now);
            return withPlayerInfo(call);
        }
    }
    for (const msg::SpinStoreProduct& product : products.spin_products()) {
        if (isNamed(product, productId)) {
            msg::Prize spins;
            spins.set_type(msg::Prize::SPINS);
            spins.set_quantity(product.spins());
            call.player().grant(spins);
            return withPlayerInfo(call);
        }
    }
    throw Refusal(msg::ErrorReply::INVALID_DATA, "Unknown product: " + Text::left(productId, 64));
}

// What the server answers to the request itself, in the same transaction.
msg::MessagePtr answerAs(Call& call, const msg::Message& request) {
    const Registry::Handler* handler = call.registry.handlerOf(request);
    if (!handler) throw Refusal(msg::ErrorReply::INVALID_DATA, "No feature answers that");
    return handler->answer(call, request);
}

msg::MessagePtr carryOut(Call& call, const msg::DebugCommand& request) {
    if (!call.registry.options.debugCommands) {
        throw Refusal(msg::ErrorReply::INVALID_DATA, "This server does not take developer commands");
    }
    Player& player = call.player();
    const std::string& command = request.command();
    if (command == "addTokens") {
        player.give(ITEM_TOKENS, countOf(request, TOKENS_CAP));
        return std::make_shared<msg::GetPlayerInfoReply>(withPlayerInfo(call));
    }
    if (command == "iTunesItem") return std::make_shared<msg::GetPlayerInfoReply>(giveProduct(call, request.arg1()));
    if (command == "setlives") {
        const int wanted = countOf(request, LIVES_CAP);
        const int held = player.lives(call.now);
        if (held < wanted) player.addLives(wanted - held, call.now);
        for (int extra = player.lives(call.now) - wanted; extra > 0; --extra) player.takeLife(call.now);
        return std::make_shared<msg::DebugCommandReply>(saying("Lives set"));
    }
    if (command == "unlockCourse") {
        player.unlockCourse(countOf(request, COURSE_CAP));
        return std::make_shared<msg::DebugCommandReply>(saying("Course unlocked"));
    }
    if (command == "resetUnlockables") {
        player.unlockBits = 0;
        return std::make_shared<msg::DebugCommandReply>(saying("Unlockables reset"));
    }
    if (const auto reset = call.registry.resets.find(command); reset != call.registry.resets.end()) {
        reset->second(call);
        // The client takes the day's videos from the answer.
        if (command == "resetDailyVideos") return answerAs(call, msg::GetDailyVideoInfo());
        return std::make_shared<msg::DebugCommandReply>(saying("Done: " + command));
    }
    return std::make_shared<msg::DebugCommandReply>(
        saying("Not carried out by this server: " + Text::left(command, 64)));
}

void addResets(Registry& registry) {
    // The account stays, with its name and friends; what it holds and has done goes. A purchase stays paid for,
    // so that its receipt cannot pay again.
    registry.resets["resetAccount"].add([](Call& call) { call.player().clear("purchase:"); });
    registry.resets["resetProgress"].add([](Call& call) { call.player().unlockCourse(0); });
}

} // namespace

void addDebugging(Registry& registry) {
    addResets(registry);
    registry.handle<msg::DebugCommand>(&carryOut);
}

} // namespace server
