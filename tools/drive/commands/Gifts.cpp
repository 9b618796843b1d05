// Commands about lives that friends ask for and give.
#include "drive/Script.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Files.h"
#include "server/Database.h"

#include <fmt/format.h>

#include <map>

namespace drive {
namespace {

constexpr double PATIENCE_SECONDS = 60;
constexpr double TURN_SECONDS = 3;

// The states of the gifts that the player is given, on the server.
std::map<int, int> serverGiftsToPlayer(const Arguments& arguments, int64_t player) {
    server::Database database(arguments.size() > 0 ? platform::Path(arguments.text(0))
                                                   : platform::Files::dataDir() / "server");
    std::map<int, int> states;
    for (auto row = database.query("SELECT id, state FROM gifts WHERE receiver = ? AND sent IS NOT NULL", player);
         row.executeStep();) {
        states[row.getColumn(0).getInt()] = row.getColumn(1).getInt();
    }
    return states;
}

// A gift that the server has used up or let lapse is taken too, and the mailbox marks it so.
void accept(int giftId) {
    FriendsList::acceptGift(giftId, [giftId](const ServerError* error) {
        const bool full = error && error->errorID == msg::ErrorReply::FULL;
        const bool expired = error && error->errorID == msg::ErrorReply::GIFT_EXPIRED;
        msg::Gift* gift = PlayerItems::getGift(giftId);
        if (gift && (full || expired)) gift->set_state(full ? msg::Gift::ACCEPTED : msg::Gift::EXPIRED);
    });
}

bool taken(int state) {
    return state == msg::Gift::ACCEPTED || state == msg::Gift::FULL || state == msg::Gift::EXPIRED;
}

// As a player on a bad network: asks every friend for a life, and accepts what has come, again after each failure,
// until the server has no gift to the player that is not taken. Each gift must then be taken once: the player holds
// it as the server does.
void takeGifts(Session& session, const Arguments& arguments) {
    FriendsList::List friends;
    for (const auto& [id, friendData] : FriendsList::getFriends()) {
        if (!friendData->isSelf()) friends.push_back(friendData);
    }
    if (friends.empty()) throw Failure("the player has no friends");
    FriendsList::requestLifeFromFriends(friends);

    for (double waited = 0;; waited += 2 * TURN_SECONDS) {
        session.wait(TURN_SECONDS);
        if (!ServerGate::hasServerSession()) {
            ServerGate::ensureSignedIn([](bool) {});
            continue;
        }
        std::string disagreement;
        for (const auto& [id, state] : serverGiftsToPlayer(arguments, ServerGate::server()->getSessionID())) {
            const msg::Gift* held = PlayerItems::getGift(id);
            if (!taken(state)) {
                disagreement = fmt::format("gift {} is not taken", id);
            } else if (held && !taken(held->state())) {
                disagreement =
                    fmt::format("the player holds gift {} as {}, the server as {}", id, held->state(), state);
            }
        }
        if (disagreement.empty() && waited > 0) return;
        if (waited >= PATIENCE_SECONDS) throw Failure(disagreement);
        GameData::refreshGifts();
        session.wait(TURN_SECONDS);
        for (const msg::Gift& gift : PlayerItems::getGiftsSentToMe()) accept(gift.gift_id());
    }
}

const Command gifts("take-gifts [SERVER_DATA_DIR]",
                    "Asks every friend for a life and accepts what comes, until the server has no gift left to take",
                    &takeGifts);

} // namespace
} // namespace drive
