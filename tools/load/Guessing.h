// One client, behind the address that a player plays from, that sends wrong keys for that player's session as fast
// as it is answered: how many the server took, and when it takes the player's right key again.
#pragma once

#include <chrono>

#include "Wire.h"

namespace load {

// Guesses for `span`, then sends the right key at once and once a second after, for at most `patience`, and prints
// a row. False when the player could not start, or a wrong key was taken.
bool measureGuessing(const Server& server, std::chrono::duration<double> span, std::chrono::seconds patience);

// A guesser spends a player's wrong keys from the player's own address; then wrong keys for sessions that nobody has
// come from that many other loopback addresses, 20 from each, from a few connections at once; then the guesser sends
// the player's right key. Prints a row. False when the right key was taken within the minute in which the session
// has no wrong key back, or a wrong key was taken, or a request was not answered.
bool measureMadeUpFlood(const Server& server, int addresses);

// That many players play behind one loopback address while a neighbour there sends wrong keys, more than the address
// has; then each of them asks again. Prints a row. False when one was not served.
bool measureSharedAddress(const Server& server, int players);

} // namespace load
