// Bought lives and tokens, flying one after another to their counter on the top bar.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <vector>

// The start is in viewport pixels. `onDone` runs when the last has landed and the token counter shows the real
// balance, or at once when there is nothing to fly. Its owner is kept alive until then. A flight always lands: when a
// hole's end clears the game clock, whatever is still to land lands at once.
namespace CounterFlight {

// The first heart leaves `after` seconds from now.
void giveLives(int count, Point from, const Callback<>& onDone, double after = 0);
void giveCoins(int count, Point from, const Callback<>& onDone);

// What each flying token is worth: however many there are, fewer than forty fly.
std::vector<int> groupTokens(int count);

} // namespace CounterFlight
