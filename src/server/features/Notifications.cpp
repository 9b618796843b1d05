// The mailbox: notifications, their prizes, and messages between friends.
#include "server/features/Notifications.h"

#include <SQLiteCpp/Column.h>
#include <fmt/format.h>

#include <optional>

#include "base/Json.h"
#include "base/Text.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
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
// A record's data as written is a few short texts: a letter's two of 200 characters at most, every one escaped.
constexpr size_t LONGEST_DATA = 8 * 1024;

msg::Notification recordOf(int id, int type, const std::string& data) {
    msg::Notification notification;
    notification.set_id(id);
    notification.set_type(type);
    notification.set_message_data(data);
    return notification;
}

// A record's data, or why it cannot be read: what a damage that the database did not see may leave is anything but
// the JSON object that it was written as, which none of the mailbox's readers can take, the game's among them; or a
// present of an item that the game does not have, or of more than its count can mean, as a number or a text, which is
// never paid nor wrapped; or data longer than any record that was written, which would go out with every game data.
struct Data {
    std::optional<Value> value;
    std::string fault;
};

Data dataOf(const Registry& registry, const std::string& text) {
    if (text.size() > LONGEST_DATA) return {std::nullopt, fmt::format("its data is {} bytes long", text.size())};
    std::optional<Value> data = Json::parse(text);
    if (!data || !data->isObject()) return {std::nullopt, "its data is no JSON object"};
    const Value& kind = (*data)["gift_type"];
    if (!kind.isSet()) return {std::move(data), {}};
    const std::optional<int64_t> item = wholeWithin(kind, Meaning::ID);
    const std::optional<Meaning::Range> range = item ? prizeRangeOf(registry, static_cast<int>(*item)) : std::nullopt;
    if (!range)
        return {std::nullopt, fmt::format("its present is of {}, an item that the game does not have",
                                          Text::left(kind.asString(), 40))};
    const Value& amount = (*data)["gift_amount"];
    if (amount.isSet() && !wholeWithin(amount, {0, range->highest}))
        return {std::nullopt, outsideOf("its present", Text::left(amount.asString(), 40), {0, range->highest})};
    return {std::move(data), {}};
}

// Why a record's kind is none that the game has, as a damage may leave it: a number past 32 bits would otherwise be
// read as the kind in its lower bits, a letter's among them, which no letter's check of its sender met.
std::optional<std::string> faultOfKind(const SQLite::Column& type) {
    const std::optional<int64_t> kind = wholeWithin(type, Meaning::ID);
    if (kind && msg::Notification::NotificationType_IsValid(static_cast<int>(*kind))) return std::nullopt;
    return fmt::format("its kind {} is none that the game has", textOf(type));
}

void setAsideRecord(Call& call, int64_t id, const std::string& data, const std::string& fault) {
    setAside(call, "notifications", id, call.player().id, data,
             fmt::format("mailbox record {} of player {}", id, call.player().id), fault,
             [id](Call& in) { in.db.run("DELETE FROM notifications WHERE id = ?", id); });
}

// The newest ones, oldest first: the server's own before those of other players, which never crowd them out. One that
// cannot be read is set aside, and not offered.
void listWaiting(Call& call, msg::GetGameDataReply& reply) {
    std::vector<std::tuple<int64_t, std::string, std::string>> damaged;
    // A letter's sender is a user's id, found by the users' index: a letter from nobody, as a damage may leave it, is
    // set aside as one that cannot be read.
    for (auto row = call.db.query(
             R"(SELECT *, CASE WHEN type != ?2 OR NOT json_valid(data) THEN 1
                               ELSE EXISTS (SELECT 1 FROM users WHERE users.id = data ->> '$.p2pID') END
                FROM (SELECT id, type, data FROM notifications WHERE player = ?1
                      ORDER BY type = ?2, id DESC LIMIT ?3) ORDER BY id)",
             call.player().id, static_cast<int>(msg::Notification::PLAYER_NOTIFICATION), MOST_LISTED);
         row.executeStep();) {
        const int64_t id = row.getColumn(0).getInt64();
        std::string data = row.getColumn(2).getString();
        // Read in 32 bits, an id past them would list it as another record, and set that one aside.
        if (!isCarried(id)) {
            damaged.emplace_back(id, std::move(data), fmt::format("its id {} is past what the game carries", id));
            continue;
        }
        if (std::optional<std::string> fault = faultOfKind(row.getColumn(1))) {
            damaged.emplace_back(id, std::move(data), std::move(*fault));
            continue;
        }
        if (Data read = dataOf(call.registry, data); !read.value) {
            damaged.emplace_back(id, std::move(data), std::move(read.fault));
            continue;
        }
        if (row.getColumn(3).getInt() == 0) {
            damaged.emplace_back(id, std::move(data), "its sender names no user");
            continue;
        }
        *reply.add_notifications() = recordOf(static_cast<int>(id), row.getColumn(1).getInt(), data);
    }
    for (const auto& [id, data, fault] : damaged) setAsideRecord(call, id, data, fault);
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
    std::string text;
    std::optional<std::string> kindFault;
    {
        auto row = call.db.query("SELECT data, type FROM notifications WHERE id = ? AND player = ?", claim.id(),
                                 call.player().id);
        if (!row.executeStep()) return;
        text = row.getColumn(0).getString();
        kindFault = faultOfKind(row.getColumn(1));
    }
    // Answered as the claim of a record that is gone: with no prize.
    if (kindFault) return setAsideRecord(call, claim.id(), text, *kindFault);
    const Data found = dataOf(call.registry, text);
    if (!found.value) return setAsideRecord(call, claim.id(), text, found.fault);
    const Value& data = *found.value;
    if (!data["gift_type"].isSet() || data["gift_amount"].asInt() <= 0) return;
    *reply.add_prize() = makePrize(data["gift_type"].asInt(), data["gift_amount"].asInt(), msg::Prize::INITIAL);
    call.db.run("DELETE FROM notifications WHERE id = ?", claim.id());
}

} // namespace

void notify(Call& call, int playerId, int type, const Value& data) {
    const std::string text = Json::write(data);
    const auto id = call.db.insert("INSERT INTO notifications (id, player, type, data) VALUES (?, ?, ?, ?)",
                                   idToMake(call.db, "notifications"), playerId, type, text);
    const bool fromPlayer = type == msg::Notification::PLAYER_NOTIFICATION;
    call.push(playerId, recordOf(static_cast<int>(id), type, text), fromPlayer ? Call::FromPlayer : Call::FromServer);
}

void sendLetter(Call& call, int sender, int recipient, const std::string& header, const std::string& body) {
    const std::string senderId = identityOf(call, sender).userId;
    // A letter that a damage has left unreadable waits for nobody. SQLite stops a statement that gives a JSON function
    // a text that is not JSON.
    const int64_t waiting = call.db
                                .number(R"(SELECT count(*) FROM notifications WHERE player = ? AND type = ?
                                           AND CASE WHEN json_valid(data) THEN data ->> '$.p2pID' END = ?)",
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
