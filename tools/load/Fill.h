// A server's database filled as players fill it, through the server's own requests, so that the rows are those that
// it writes itself: each player wins the first holes of the map one after the other, and every other one is a named
// user who then asks a named player before it for a life and writes to them.
#pragma once

#include <string>

#include "Wire.h"

namespace load {

// `players` new players named from `prefix`, each winning `games` holes (at most 50) and reading none of the pushes
// that its games and the others' messages bring it. False when a request failed or was refused.
bool fill(const Server& server, const std::string& prefix, int players, int games);

} // namespace load
