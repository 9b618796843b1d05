// The mailbox: notifications, their prizes, and messages between friends.
#include "server/features/Notifications.h"

#include "base/Json.h"
#include "base/Text.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"
#include "server/features/Friends.h"

namespace server {
namespace {

constexpr int LONGEST_TEXT = 200;
constexpr int MOST_LISTED = 50;
// The game writes to a friend once a day at most: a week of them waits for a friend who is away, and more only once
// the friend has read one.
constexpr int MOST_LETTERS_FROM_ONE = 7;

msg::Notification recordOf(int id, int type, const std::string& data) {
    msg::Notification notification;
    notification.set_id(id);
    notification.set_type(type);
    notification.set_message_data(data);
    return notification;
}

// The newest ones, oldest first: the server's own before those of other players, which never crowd them out.
void listWaiting(Call& call, msg::GetGameDataReply& reply) {
    for (auto row =
             call.db.query(R"(SELECT * FROM (SELECT id, type, data FROM notifications WHERE player = ?1
                                                    ORDER BY type = ?2, id DESC LIMIT ?3) ORDER BY id)",
                           call.player().id, static_cast<int>(msg::Notification::PLAYER_NOTIFICATION), MOST_LISTED);
         row.executeStep();) {
        *reply.add_notifications() =
            recordOf(row.getColumn(0).getInt(), row.getColumn(1).getInt(), row.getColumn(2).getString());
    }
}

msg::SendPlayerMessageReply sendPlayerMessage(Call& call, const msg::SendPlayerMessage& request) {
    if (request.push_message().recipients_size() != 1)
        throw Refusal(msg::ErrorReply::INVALID_DATA, "A message goes to one friend.");
    const int recipient = requireFriend(call, request.push_message().recipients(0));
    if (identityOf(call, recipient).computer) {
        answerAsGopher(call, recipient);
    } else {
        sendLetter(call, call.player().id, recipient, request.message_header(), request.message_content());
    }
    msg::SendPlayerMessageReply reply;
    reply.mutable_push_reply()->set_success(true);
    return reply;
}

void deleteMessage(Call& call, const msg::DeletePlayerToPlayerMessage& request) {
    call.db.run("DELETE FROM notifications WHERE id = ? AND player = ? AND type = ?", request.notification_id(),
                call.player().id, static_cast<int>(msg::Notification::PLAYER_NOTIFICATION));
}

void claimPrize(Call& call, const msg::ClaimPrize& claim, msg::ClaimPrizeReply& reply) {
    const auto text =
        call.db.text("SELECT data FROM notifications WHERE id = ? AND player = ?", claim.id(), call.player().id);
    const Value data = text ? Json::parseOrThrow(*text) : Value();
    if (!data["gift_type"].isSet() || data["gift_amount"].asInt() <= 0) return;
    *reply.add_prize() = makePrize(data["gift_type"].asInt(), data["gift_amount"].asInt(), msg::Prize::INITIAL);
    call.db.run("DELETE FROM notifications WHERE id = ?", claim.id());
}

} // namespace

void notify(Call& call, int playerId, int type, const Value& data) {
    const std::string text = Json::write(data);
    const auto id =
        call.db.insert("INSERT INTO notifications (player, type, data) VALUES (?, ?, ?)", playerId, type, text);
    const bool fromPlayer = type == msg::Notification::PLAYER_NOTIFICATION;
    call.push(playerId, recordOf(static_cast<int>(id), type, text), fromPlayer ? Call::FromPlayer : Call::FromServer);
}

void sendLetter(Call& call, int sender, int recipient, const std::string& header, const std::string& body) {
    const std::string senderId = identityOf(call, sender).userId;
    const int64_t waiting = call.db
                                .number(R"(SELECT count(*) FROM notifications
                                           WHERE player = ? AND type = ? AND data ->> '$.p2pID' = ?)",
                                        recipient, static_cast<int>(msg::Notification::PLAYER_NOTIFICATION), senderId)
                                .value_or(0);
    if (waiting >= MOST_LETTERS_FROM_ONE)
        throw Refusal(msg::ErrorReply::TOO_SOON, "Your friend has not read your last messages yet.");
    notify(call, recipient, msg::Notification::PLAYER_NOTIFICATION,
           Value::Object{{"p2pID", senderId},
                         {"header", Text::left(header, LONGEST_TEXT)},
                         {"body", Text::left(body, LONGEST_TEXT)}});
}

void addNotifications(Registry& registry) {
    // Clients remember ids, so none is used twice; the row of nobody keeps the reserved 0 and 1 out of use.
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS notifications (
            id INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL, type INTEGER NOT NULL, data TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS notifications_by_player ON notifications (player);
        INSERT OR IGNORE INTO notifications VALUES (1, 0, 0, '{}'))");

    registry.handle<msg::SendPlayerMessage>(sendPlayerMessage);
    registry.handle<msg::DeletePlayerToPlayerMessage>(deleteMessage);
    // There is no push service to give the token to.
    registry.handle<msg::RegisterPushToken>([](Call&, const msg::RegisterPushToken&) {});
    registry.claims[msg::ClaimPrize::NOTIFICATION] = claimPrize;
    registry.onGameData.add(listWaiting);
}

} // namespace server
