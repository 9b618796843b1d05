// The player's account on the server, for the commands that compare the game with it.
#pragma once

#include <cstdint>

namespace drive {

class Session;

// The id of the player signed in to the server. A reply that the network lost leaves the game offline until it next
// hears the server, and a player then waits while the screen that needs the server checks again: this checks and
// signs in again meanwhile, for that many seconds at most, and fails after them.
int64_t signedInPlayer(Session& session, double seconds = 60);

} // namespace drive
