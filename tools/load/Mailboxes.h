// Players whose mailboxes are full: named users to whom enough others have written that each has as many pushes
// waiting as the server keeps for one player, none of which it ever clears.
#pragma once

#include <string>
#include <vector>

#include "Wire.h"

namespace load {

// Registers each of `ids` as a named user, whose secret is its id and "-secret" as a Player's is, and has other named
// users write to each until the server keeps no more for it. Throws when a request fails or is refused.
void fillMailboxes(const Server& server, const std::string& prefix, const std::vector<std::string>& ids);

} // namespace load
