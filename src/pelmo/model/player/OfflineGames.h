// The holes whose end the server has not settled, kept in the player's store, oldest first.
#pragma once

#include <cstddef>
#include <vector>

namespace msg {
class SyncOfflinePlay_GameSession;
}

namespace OfflineGames {

using GameSession = msg::SyncOfflinePlay_GameSession;

// Stores a game before its GameEnd is sent; false when the list is full. The game is in flight, and so kept out of
// uploads, until `onGameEndAnswered` is given an equal one: call that after a failure too.
bool store(const GameSession& game);
// A game that is not settled stays for the next upload.
void onGameEndAnswered(const GameSession& game, bool settled);

// Whether a game waits that is not in flight: one held back for an upload.
bool anyWaiting();
// The first games that are not in flight. One that cannot be read is logged and dropped.
std::vector<GameSession> waiting(size_t limit);
void remove(const std::vector<GameSession>& games);

} // namespace OfflineGames
