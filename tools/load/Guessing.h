// One client, behind the address that a player plays from, that sends wrong keys for that player's session as fast
// as it is answered: how many the server took, and when it takes the player's right key again.
#pragma once

#include <chrono>

#include "Wire.h"

namespace load {

// Guesses for `span`, then sends the right key at once and once a second after, for at most `patience`, and prints
// a row. False when the player could not start, or a wrong key was taken.
bool measureGuessing(const Server& server, std::chrono::duration<double> span, std::chrono::seconds patience);

} // namespace load
