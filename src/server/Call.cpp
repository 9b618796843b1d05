// A request's players, pushes and commit.
#include "server/Call.h"

#include "messages/Codec.h"
#include "messages/MessageIds.h"

namespace server {
namespace {

constexpr int MOST_PUSHES_IN_A_REPLY = 100;
// For a player whose client is gone for good. What is pushed is also kept where the game data finds it.
constexpr int MOST_PUSHES_KEPT = 500;

void clearNotification(Call& call, const msg::ClearNotification& request) {
    call.db.run("DELETE FROM pushes WHERE id = ? AND player = ?", request.notification_id(), call.player().id);
}

} // namespace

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
        CREATE INDEX IF NOT EXISTS pushes_by_player ON pushes (player))");
    registry.handle<msg::ClearNotification>(clearNotification);
}

Player& Call::player() {
    if (!hasPlayer()) throw Refusal(msg::ErrorReply::INVALID_SESSION, "Your session has ended.");
    return player(_playerId);
}

Player& Call::player(int id) {
    return _players.try_emplace(id, *this, id).first->second;
}

void Call::push(int playerId, const msg::Message& message) {
    if (msg::idOf(message) == msg::NO_MESSAGE_ID) throw std::logic_error(message.GetTypeName() + " cannot be pushed");
    db.run("INSERT INTO pushes (player, type, message) VALUES (?, ?, ?)", playerId, msg::idOf(message),
           Blob{msg::encode(message)});
    db.run("DELETE FROM pushes WHERE player = ? AND id NOT IN (SELECT id FROM pushes WHERE player = ? ORDER BY id DESC "
           "LIMIT ?)",
           playerId, playerId, MOST_PUSHES_KEPT);
}

std::vector<msg::Push> Call::waitingPushes() {
    std::vector<msg::Push> pushes;
    for (auto row = db.query("SELECT id, type, message FROM pushes WHERE player = ? ORDER BY id LIMIT ?", _playerId,
                             MOST_PUSHES_IN_A_REPLY);
         row.executeStep();) {
        pushes.push_back({row.getColumn(0).getInt(), msg::createMessage(row.getColumn(1).getInt())});
        msg::decode(row.getColumn(2).getString(), *pushes.back().message);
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
