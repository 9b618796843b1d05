// The developer console's commands, carried out only by a server that was started for development.
#include "base/Text.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "server/Call.h"
#include "server/Player.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Spending.h"

#include <charconv>

namespace server {
namespace {

constexpr int LIVES_CAP = 1000;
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

// As if the store had sold it: by the store's product id or by its SKU.
msg::GetPlayerInfoReply giveProduct(Call& call, const std::string& productId) {
    for (const msg::OtherStoreProduct& product : call.registry.catalog.products.other_products()) {
        if (product.sku() == productId || (product.has_google_id() && product.google_id() == productId)) {
            deliver(call, product, call.now);
            return withPlayerInfo(call);
        }
    }
    throw Refusal(msg::ErrorReply::INVALID_DATA, "Unknown product: " + Text::left(productId, 64));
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
    return std::make_shared<msg::DebugCommandReply>(
        saying("Not carried out by this server: " + Text::left(command, 64)));
}

} // namespace

void addDebugging(Registry& registry) {
    registry.handle<msg::DebugCommand>(&carryOut);
}

} // namespace server
