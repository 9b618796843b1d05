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

// A player plays from its own loopback address; then strangers send wrong keys for its session, one each from 20
// addresses and then from `strangers` more, and after each the player sends its right key from its own address at
// once, and a guesser from yet another address sends it too. Prints a row for each. False when a wrong key was taken,
// the player's right key was refused, or the guesser's was taken.
bool measureStrangers(const Server& server, int strangers);

// A player plays behind one loopback address; one other account signs in from `addresses` others, eight connections
// at once; then a neighbour behind the player's address spends the address's wrong keys, and the player asks again.
// Prints a row. False when a sign-in failed, a wrong key was taken, or the player was refused.
bool measureRoamer(const Server& server, int addresses);

// That many players play behind one loopback address while a neighbour there sends wrong keys, more than the address
// has; then each of them asks again. Prints a row. False when one was not served.
bool measureSharedAddress(const Server& server, int players);

// New guests sign in from one loopback network of 16 bits, `tried` of them, each from an address of its own, and then
// as many from one of 24 bits, eight connections at once; after each, new players sign in elsewhere. Prints a row for
// each: how many were made, and refused. False when a sign-in failed otherwise, or a player elsewhere was refused.
bool measureSignUps(const Server& server, int tried);

} // namespace load
