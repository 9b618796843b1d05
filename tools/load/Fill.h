// A server's database filled as players fill it, through the server's own requests, so that the rows are those that
// it writes itself: each player wins the first holes of the map one after the other, and every other one is a named
// user who then asks a named player before it for a life and writes to them.
#pragma once

#include <filesystem>
#include <string>

#include "Wire.h"

namespace load {

// `players` new players named from `prefix`, each winning `games` holes (at most 50) and reading none of the pushes
// that its games and the others' messages bring it. False when a request failed or was refused.
bool fill(const Server& server, const std::string& prefix, int players, int games);

// `players` new players named from `prefix`, each with a result of hole 1 above any that a player of this tool makes
// through requests, and every other one a named user: written straight into the database of the running server in
// `folder`, as a tool beside it may write, so that a board of hundreds of thousands takes seconds. Throws on a failure.
void fillBoard(const std::filesystem::path& folder, const std::string& prefix, int players);

} // namespace load
