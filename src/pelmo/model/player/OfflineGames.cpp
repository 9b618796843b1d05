// The stored list of games. They are told apart by their contents, since places shift while requests are under way.
// A player who was offline for long may have a thousand of them, and an upload takes fifty at a time: so a game is
// read only when it is about to be sent, and the games that an answer settles are found by their stored bytes.
#include "pelmo/model/player/OfflineGames.h"

#include "base/Immortal.h"
#include "messages/proto/play.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/StoredRecords.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <set>

namespace OfflineGames {
namespace {

struct InFlight : std::set<Bytes> {};

Value::Array& records() {
    return LocalStorage::Data().edit("Games").editItems();
}

// As stored, since storing fills in the required numbers that a game leaves unset.
Bytes identity(const GameSession& game) {
    return StoredRecords::write(game).record()->bytes;
}

// The stored bytes of a game, which are its identity unless another encoder wrote them.
const Bytes* storedBytes(const Value& record) {
    static const std::string gameType = StoredRecords::typeName(GameSession::default_instance());
    const Value::Record* stored = record.record();
    return stored && stored->typeName == gameType ? &stored->bytes : nullptr;
}

// Nothing for a record that could not be sent.
std::optional<GameSession> readGame(const Value& record) {
    GameSession game;
    if (!StoredRecords::read(record, game)) return std::nullopt;
    try {
        StoredRecords::write(game);
        return game;
    } catch (const msg::CodecError&) {
        return std::nullopt;
    }
}

} // namespace

bool store(const GameSession& game) {
    if (std::cmp_greater_equal(records().size(), GameSettings::MaxOfflineGamesStored)) return false;
    records().push_back(StoredRecords::write(game));
    immortal<InFlight>().insert(identity(game));
    LocalStorage::update();
    return true;
}

void onGameEndAnswered(const GameSession& game, bool settled) {
    immortal<InFlight>().erase(identity(game));
    if (settled) remove({game});
}

bool anyWaiting() {
    const auto& inFlight = immortal<InFlight>();
    // A record that another encoder wrote is read, and so known, only when it is about to be sent: it counts here.
    return std::ranges::any_of(LocalStorage::Data()["Games"].items(), [&inFlight](const Value& record) {
        const Bytes* bytes = storedBytes(record);
        return !bytes || !inFlight.contains(*bytes);
    });
}

std::vector<GameSession> waiting(size_t limit) {
    std::vector<GameSession> games;
    Value::Array& list = records();
    const auto& inFlight = immortal<InFlight>();
    for (auto record = list.begin(); record != list.end() && games.size() < limit;) {
        const Bytes* bytes = storedBytes(*record);
        if (bytes && inFlight.contains(*bytes)) {
            ++record;
            continue;
        }
        auto game = readGame(*record);
        if (!game) {
            Console::error("Dropped a stored game that cannot be read");
            record = list.erase(record);
            continue;
        }
        if (!inFlight.contains(identity(*game))) games.push_back(std::move(*game));
        ++record;
    }
    return games;
}

void remove(const std::vector<GameSession>& games) {
    std::multiset<Bytes> unwanted;
    for (const GameSession& game : games) unwanted.insert(identity(game));
    // By the stored bytes first, which finds every game that this device wrote without reading one.
    std::erase_if(records(), [&](const Value& record) {
        const Bytes* bytes = storedBytes(record);
        return bytes && !unwanted.empty() && !unwanted.extract(*bytes).empty();
    });
    if (!unwanted.empty()) {
        std::erase_if(records(), [&](const Value& record) {
            if (unwanted.empty()) return false;
            const auto game = readGame(record);
            return game && !unwanted.extract(identity(*game)).empty();
        });
    }
    LocalStorage::update();
}

} // namespace OfflineGames
