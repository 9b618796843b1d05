// One request being answered: its transaction, its moment, its player and what it pushes.
#pragma once

#include <SQLiteCpp/Transaction.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Frames.h"
#include "messages/proto/session.pb.h"
#include "server/Database.h"
#include "server/Player.h"
#include "server/Registry.h"

namespace server {

class FailureLog;
class Guard;

// Thrown to answer with an ErrorReply and undo all that the request changed.
class Refusal : public std::runtime_error {
public:
    Refusal(msg::ErrorReply::ErrorCode code, const std::string& text)
        : std::runtime_error(text)
        , _code(code) {}

    // A handler returns this instead of throwing when its changes are to stay.
    msg::MessagePtr reply() const;
    msg::ErrorReply::ErrorCode code() const { return _code; }

private:
    msg::ErrorReply::ErrorCode _code;
};

// A reply kept to answer a repeat of its request, read back into `reply`. False, with a warning that names `what`,
// where a damage that the database did not see left bytes that are no such reply, or one without what its answer
// must carry; `reply` is then empty, and the repeat is answered from what the database holds now.
class Call;

bool readKeptReply(Call& call, std::string_view bytes, msg::Message& reply, const std::string& what);

// Moves a stored record that a damage the database did not see has left unreadable out of the way of the requests,
// into `damaged_records` with the table that it came from, and warns with `what` and the `fault`: it is no longer
// read, listed or counted, and nothing of it is paid, but it is kept for whoever looks into the damage. `remove` takes
// it out of its table, or writes a sound record in its place: the two last even when the request is then refused or
// fails, which undoes the rest of it, so that the next request does not meet the record again. The caller reads
// nothing of the record after it, and removes nothing itself.
void setAside(Call& call, const char* table, int64_t id, int playerId, std::string_view data, const std::string& what,
              const std::string& fault, const std::function<void(Call&)>& remove);

// The highest id that the wire carries of a record that the server numbers itself: a mailbox record's, a push's and
// an account's, which is also its session's. A stored one past it, as a damage may leave it, is set aside by its own id
// and never read in 32 bits, where it would name another record.
constexpr int64_t MOST_CARRIED_ID = std::numeric_limits<int32_t>::max();
constexpr bool isCarried(int64_t id) {
    return id >= std::numeric_limits<int32_t>::min() && id <= MOST_CARRIED_ID;
}

// The id for a new row of `table`, which the server numbers itself: none, for SQLite's own, while that is one the wire
// carries. Once a higher one has been made or kept, as a damage may leave it, the next above the highest that the wire
// carries, or else the lowest that is free.
std::optional<int64_t> idToMake(Database& db, std::string_view table);

// Whatever it changed is undone unless commit() ran.
class Call {
public:
    Call(const Registry& features, Database& database, uint32_t number = 0);

    // The pushes' table, and the request that clears one.
    static void addTables(Registry& registry);

    const Registry& registry;
    Database& db;
    const int64_t now;            // Epoch milliseconds.
    const uint32_t messageNumber; // Counts from 1 in each run of the client.
    // What the address that the request comes from may still do; none for a step of a test or a tool.
    Guard* guard = nullptr;
    std::string from;
    // Where a warning goes that any request may meet again, such as one about a damaged record: `warn` logs its
    // kind once and then counts it; without it, as for a step of a test or a tool, each line is logged.
    FailureLog* warnings = nullptr;
    void warn(const std::string& kind, const std::string& line);
    // Takes one of the address's new accounts; false when it has none left for now.
    bool mayAddAccount();
    static constexpr const char* TOO_MANY_NEW = "Too many new players come from this network; try again later.";

    bool hasPlayer() const { return _playerId != 0; }
    // Refuses the request when it has no session.
    Player& player();
    // Any account, loaded once and saved with the commit.
    Player& player(int id);
    void actAs(int playerId) { _playerId = playerId; }

    // Sent behind every reply that the player gets, starting with this one for the caller, until the client clears
    // it: a reply can be lost on the way. Oldest first, and a hundred at most in a reply. Of those that wait beyond
    // the most that are kept, the oldest that another player sent goes first, so that none of them ever drops one of
    // the server's own.
    enum Sender { FromServer, FromPlayer };
    void push(int playerId, const msg::Message& message, Sender sender = FromServer);
    std::vector<msg::EncodedPush> waitingPushes();

    // What a refusal or failure of the request does not undo: the records that it set aside, each moved again in a
    // call of its own once the request's is undone, with the player whose account that changes.
    struct SetAside {
        std::function<void(Call&)> move;
        int player;
    };
    std::vector<SetAside> setAsides;

    // The caller's account and every other that was loaded, whose changes the commit saves.
    std::vector<int> playersConcerned() const;
    void commit();

private:
    // The player's waiting pushes, oldest first and `most` at most (all for -1), without those that the client could
    // not read, which are set aside.
    std::vector<msg::EncodedPush> readPushes(int playerId, int most);

    SQLite::Transaction _transaction;
    int _playerId = 0;
    std::map<int, Player> _players;
};

} // namespace server
