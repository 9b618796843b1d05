// A request's players, pushes and commit.
#include "server/Call.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <optional>
#include <vector>

#include "base/Log.h"
#include "messages/Codec.h"
#include "messages/MessageIds.h"
#include "messages/proto/prizes.pb.h"
#include "server/FailureLog.h"
#include "server/Guard.h"
#include "server/Kept.h"

namespace server {
namespace {

constexpr int MOST_PUSHES_IN_A_REPLY = 100;
// For a player whose client is gone for good. What is pushed is also kept where the game data finds it.
constexpr int MOST_PUSHES_KEPT = 500;

void clearNotification(Call& call, const msg::ClearNotification& request) {
    call.db.run("DELETE FROM pushes WHERE id = ? AND player = ?", request.notification_id(), call.player().id);
}

// Why the bytes are no such message as the client reads, if they are not.
std::string faultOf(std::string_view bytes, msg::Message& message) {
    try {
        msg::decode(bytes, message);
        const std::string missing = msg::missingField(message);
        return missing.empty() ? missing : missing + " is not set";
    } catch (const msg::CodecError& error) {
        return error.what();
    }
}

// Why a prize that the message holds, at any depth, is beyond what its kind means, if one is.
std::optional<std::string> faultOfPrizes(const Registry& registry, const msg::Message& message) {
    if (const auto* prize = dynamic_cast<const msg::Prize*>(&message)) return faultOfPrize(registry, *prize);
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    for (const google::protobuf::FieldDescriptor* field : fields) {
        if (field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
        for (int index = 0; index < count; ++index) {
            const msg::Message& inner = field->is_repeated() ? reflection.GetRepeatedMessage(message, field, index)
                                                             : reflection.GetMessage(message, field);
            if (auto fault = faultOfPrizes(registry, inner)) return fmt::format("{}: {}", field->name(), *fault);
        }
    }
    return std::nullopt;
}

} // namespace

bool readKeptReply(Call& call, std::string_view bytes, msg::Message& reply, const std::string& what) {
    std::string fault = faultOf(bytes, reply);
    if (fault.empty()) fault = faultOfPrizes(call.registry, reply).value_or("");
    if (fault.empty()) return true;
    reply.Clear();
    call.warn("Server could not read a kept reply of " + reply.GetDescriptor()->name(),
              "Server could not read the kept reply of " + what + ", and answers from what it holds now: " + fault);
    return false;
}

void setAside(Call& call, const char* table, int64_t id, int playerId, std::string_view data, const std::string& what,
              const std::string& fault, const std::function<void(Call&)>& remove) {
    const auto moved = [table, id, playerId, data = std::string(data), remove](Call& in) {
        in.db.run("INSERT INTO damaged_records (time, source, source_id, player, data) VALUES (?, ?, ?, ?, ?)", in.now,
                  table, id, playerId, Blob{data});
        remove(in);
    };
    moved(call);
    call.setAsides.push_back({moved, playerId});
    call.warn(std::string("Server set aside a record of ") + table + " that it cannot read",
              "Server set aside " + what + ", which it cannot read: " + fault);
}

std::optional<int64_t> idToMake(Database& db, std::string_view table) {
    const std::string next =
        fmt::format("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '{0}'), 0), "
                    "coalesce((SELECT max(id) FROM {0}), 0)) + 1",
                    table);
    if (db.number(next.c_str()).value_or(1) <= MOST_CARRIED_ID) return std::nullopt;
    const std::string above = fmt::format("SELECT coalesce(max(id), 0) + 1 FROM {0} WHERE id < ?", table);
    const int64_t id = db.number(above.c_str(), MOST_CARRIED_ID).value_or(1);
    const std::string taken = fmt::format("SELECT 1 FROM {0} WHERE id = ?", table);
    if (!db.number(taken.c_str(), id)) return id;
    const std::string lowest = fmt::format("SELECT min(id) + 1 FROM {0} AS row WHERE id BETWEEN 0 AND ?1 - 1 "
                                           "AND NOT EXISTS (SELECT 1 FROM {0} WHERE id = row.id + 1)",
                                           table);
    return db.number(lowest.c_str(), MOST_CARRIED_ID);
}

void Call::warn(const std::string& kind, const std::string& line) {
    if (warnings) {
        warnings->warned(kind, line);
    } else {
        Log::warning(line);
    }
}

msg::MessagePtr Refusal::reply() const {
    auto error = std::make_shared<msg::ErrorReply>();
    error->set_error_code(_code);
    error->set_message(what());
    return error;
}

Call::Call(const Registry& features, Database& database, uint32_t number)
    : registry(features)
    , db(database)
    , now(features.options.clock())
    , messageNumber(number)
    , _transaction(database.connection()) {}

void Call::addTables(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS pushes (
            id INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL, type INTEGER NOT NULL, message BLOB);
        CREATE INDEX IF NOT EXISTS pushes_by_player ON pushes (player);
        CREATE TABLE IF NOT EXISTS pushes_from_players (id INTEGER PRIMARY KEY, player INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS pushes_from_players_by_player ON pushes_from_players (player);
        CREATE TRIGGER IF NOT EXISTS push_gone AFTER DELETE ON pushes BEGIN
            DELETE FROM pushes_from_players WHERE id = old.id;
        END;
        CREATE TABLE IF NOT EXISTS damaged_records (
            id INTEGER PRIMARY KEY, time INTEGER NOT NULL, source TEXT NOT NULL, source_id INTEGER, player INTEGER,
            data BLOB))");
    registry.handle<msg::ClearNotification>(clearNotification);
}

bool Call::mayAddAccount() {
    return !guard || guard->mayAddAccount(from);
}

Player& Call::player() {
    if (!hasPlayer()) throw Refusal(msg::ErrorReply::INVALID_SESSION, "Your session has ended.");
    return player(_playerId);
}

Player& Call::player(int id) {
    return _players.try_emplace(id, *this, id).first->second;
}

void Call::push(int playerId, const msg::Message& message, Sender sender) {
    if (msg::idOf(message) == msg::NO_MESSAGE_ID) throw std::logic_error(message.GetTypeName() + " cannot be pushed");
    const int64_t id = db.insert("INSERT INTO pushes (id, player, type, message) VALUES (?, ?, ?, ?)",
                                 idToMake(db, "pushes"), playerId, msg::idOf(message), Blob{msg::encode(message)});
    if (sender == FromPlayer) db.run("INSERT INTO pushes_from_players (id, player) VALUES (?, ?)", id, playerId);
    // Never more than one beyond: each push makes room for itself. A push that the client could not read counts for
    // nothing, so that none takes the room of one that it can: once they seem to be full, each is read, and those
    // that cannot be are set aside.
    if (db.number("SELECT count(*) FROM pushes WHERE player = ?", playerId).value_or(0) <= MOST_PUSHES_KEPT) return;
    const int64_t readable = std::ssize(readPushes(playerId, -1));
    if (readable <= MOST_PUSHES_KEPT) return;
    const std::optional<int64_t> dropped =
        db.number("SELECT coalesce((SELECT min(id) FROM pushes_from_players WHERE player = ?1), "
                  "(SELECT min(id) FROM pushes WHERE player = ?1))",
                  playerId);
    db.run("DELETE FROM pushes WHERE id = ?", dropped.value_or(0));
}

// As they were encoded when they were pushed: each answer of a player whose client never clears them carries a hundred.
// They are read only to see that the client can read them: one that a damage the database did not see has spoiled
// would fail every answer until the client cleared it, which it cannot do, and is set aside instead.
std::vector<msg::EncodedPush> Call::waitingPushes() {
    return readPushes(_playerId, MOST_PUSHES_IN_A_REPLY);
}

std::vector<msg::EncodedPush> Call::readPushes(int playerId, int most) {
    struct Damaged {
        int64_t id;
        std::string bytes;
        std::string fault;
    };
    std::vector<msg::EncodedPush> pushes;
    std::vector<Damaged> damaged;
    for (auto row =
             db.query("SELECT id, type, message FROM pushes WHERE player = ? ORDER BY id LIMIT ?", playerId, most);
         row.executeStep();) {
        // Its message's id as it is kept: one past 32 bits would otherwise be read as another message's. Its own id
        // likewise, which the client clears it by.
        const std::optional<int64_t> type = wholeWithin(row.getColumn(1), Meaning::ID);
        const int64_t id = row.getColumn(0).getInt64();
        msg::EncodedPush push{static_cast<int32_t>(id), static_cast<int>(type.value_or(msg::NO_MESSAGE_ID)),
                              row.getColumn(2).getString()};
        const msg::MessagePtr message = type ? msg::createMessage(push.messageId) : nullptr;
        std::string fault = message ? faultOf(push.bytes, *message) : "no message has its id";
        if (!isCarried(id)) fault = fmt::format("its id {} is past what the client carries", id);
        if (fault.empty()) {
            pushes.push_back(std::move(push));
        } else {
            damaged.push_back({id, std::move(push.bytes), std::move(fault)});
        }
    }
    for (const Damaged& push : damaged) {
        setAside(*this, "pushes", push.id, playerId, push.bytes, fmt::format("push {} of player {}", push.id, playerId),
                 push.fault, [id = push.id](Call& in) { in.db.run("DELETE FROM pushes WHERE id = ?", id); });
    }
    return pushes;
}

std::vector<int> Call::playersConcerned() const {
    std::vector<int> ids;
    if (hasPlayer()) ids.push_back(_playerId);
    for (const auto& [id, player] : _players) {
        if (id != _playerId) ids.push_back(id);
    }
    return ids;
}

void Call::commit() {
    for (const auto& [id, player] : _players) player.save();
    db.countCommit();
    _transaction.commit();
}

} // namespace server
