// Where features enter their tables, their requests and their part in other features' work.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "messages/Message.h"
#include "server/Catalog.h"
#include "server/Game.h"
#include "server/GivenSettings.h"
#include "server/LocalServer.h"

namespace msg {
class ClaimPrize;
class ClaimPrizeReply;
class GameEnd;
class GameEndReply;
class GetGameDataReply;
class GetGameSettingsReply;
class PlayerInfo;
} // namespace msg

namespace server {

class Call;
class Player;

enum class Access { Session, Anyone };

// Something that any number of features take part in, in the order in which they were added.
template <class... Arguments>
class Hook {
public:
    void add(std::function<void(Call&, Arguments...)> step) { _steps.push_back(std::move(step)); }

    void operator()(Call& call, Arguments... arguments) const {
        for (const auto& step : _steps) step(call, arguments...);
    }

private:
    std::vector<std::function<void(Call&, Arguments...)>> _steps;
};

// Those of the tournament event that is on; all 0 without one, and no hole from which to play.
struct TicketRules {
    int limit = 0;
    int64_t period = 0;                              // Milliseconds for a ticket.
    int refillCost = 0;                              // Tokens.
    int firstHole = std::numeric_limits<int>::max(); // The current hole of the map from which a player takes part.
};

// Filled once, before the first request, and constant from then on.
class Registry {
public:
    struct Handler {
        Access access;
        std::function<msg::MessagePtr(Call&, const msg::Message&)> answer;
    };

    explicit Registry(Options chosen);

    // A file named from the packaged server/ folder. Read once: the packaged files do not change while it runs. What
    // it gives stays as it is while the registry lasts, so a caller need not copy it. `settings.json` is refused:
    // it is read through `settings()` alone.
    const Value& readData(const std::string& name) const;
    // The same file read afresh and not kept, for a caller that keeps only what it needs of it.
    Value readDataOnce(const std::string& name) const;
    // The server's overrides of the game's settings, `settings.json`, without those that it set aside as it read
    // them, with a warning, for a number outside what the setting means or a list where it holds one: what the game
    // is given (`forTheGame()`), and, read as the game reads it, all that the server itself reads of them.
    const GivenSettings& settings() const;

    // Statements that run at every start: "CREATE TABLE IF NOT EXISTS ...".
    void addTables(std::string sql) { _tables.push_back(std::move(sql)); }
    const std::vector<std::string>& tables() const { return _tables; }

    // `answer(Call&, const Request&)` returns a record, a MessagePtr, or void for an answer without one.
    template <class Request, class Answer>
    void handle(Answer answer, Access access = Access::Session) {
        const auto erased = [answer](Call& call, const msg::Message& message) -> msg::MessagePtr {
            const auto& request = static_cast<const Request&>(message);
            using Reply = decltype(answer(call, request));
            if constexpr (std::is_void_v<Reply>) {
                answer(call, request);
                return nullptr;
            } else if constexpr (std::is_convertible_v<Reply, msg::MessagePtr>) {
                return answer(call, request);
            } else {
                return std::make_shared<Reply>(answer(call, request));
            }
        };
        addHandler(*Request::descriptor(), {access, erased});
    }
    // Null when no feature answers it.
    const Handler* handlerOf(const msg::Message& request) const;

    Options options;
    Catalog catalog;

    // JSON requests under /social/, by name.
    std::map<std::string, std::function<Value(Call&, const Value&)>, std::less<>> social;

    Hook<> onStart; // The tables exist; no request has come yet.
    // Work that a request would otherwise wait for, as reading packaged files: done on a thread of its own once a
    // server with a data folder has started, while the requests go on. Each step should return soon once `stopping`
    // says so.
    std::vector<std::function<void(const std::function<bool()>& stopping)>> ahead;
    Hook<> onNewAccount; // From here on, call.player() is the one concerned.
    Hook<> onSignIn;
    Hook<Value&> onOverrides; // The object of game settings. It has no player and must be the same for all.
    Hook<msg::GetGameSettingsReply&> onSettings; // Has a player only when call.hasPlayer().
    Hook<msg::PlayerInfo&> onPlayerInfo;
    Hook<msg::PlayerInfo&> onNews; // What is told only once, and so not in a record that the client may skip.
    Hook<msg::GetGameDataReply&> onGameData;

    // Each runs once for a game, however often it is reported. The reply to an offline game is not sent.
    Hook<Game&> onGameStart;
    Hook<const Game&, const msg::GameEnd&, msg::GameEndReply&> onGameEnd;

    // By ClaimPrize.PrizeReason: lists what is due in the reply and marks it as taken. The prizes are then granted.
    std::map<int, std::function<void(Call&, const msg::ClaimPrize&, msg::ClaimPrizeReply&)>> claims;
    Hook<msg::ClaimPrizeReply&> onPrizeGranted;

    // What the developer console's resets clear of call.player()'s, each feature its own, by the reset's name:
    // "resetAccount", "resetProgress", "resetDaily", "resetCollectables", "resetDailyVideos", "setDailyHole".
    std::map<std::string, Hook<>, std::less<>> resets;

    // For items that act instead of entering the inventory; true when it has dealt with the gift.
    std::vector<std::function<bool(Call&, Player&, int itemId, int count)>> itemTakers;

    // Rules that one feature may replace. Times are epoch milliseconds.
    std::function<int64_t(Call&, int playerId, int64_t time)> lifePeriod;
    std::function<bool(Call&, const Game&)> needsLife = [](Call&, const Game&) { return true; };
    std::function<TicketRules(Call&)> ticketRules = [](Call&) { return TicketRules{}; };
    // The stars that the gate before a hole asks for, as the game is told it.
    std::function<int(int holeId)> unlockStars = [](int) { return 0; };
    // Ascending numbers of the contests on a hole, such as the tournament or the day. Each starts without results.
    std::map<HoleKind, std::function<int(Call&, int holeId, int64_t time)>> rounds;

private:
    void addHandler(const msg::MessageType& type, Handler handler);
    Value readPackaged(const std::string& name) const;

    std::vector<std::string> _tables;
    mutable std::mutex _reading;
    mutable std::map<std::string, Value, std::less<>> _read;
    mutable std::once_flag _givenOnce;
    mutable std::optional<GivenSettings> _given;
    std::map<const msg::MessageType*, Handler> _handlers;
};

} // namespace server
