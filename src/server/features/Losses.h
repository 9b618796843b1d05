// What the players are told when a damage to the server's database lost some of what they had.
#pragma once

#include <string>
#include <vector>

namespace server {

class Call;

// The users whose accounts the call changes, as the database's note of changes since its copy names them.
std::vector<std::string> usersConcerned(Call& call);

// Whether the server may have lost results of the player's: a damage concerned the account, lately or still to be
// told. Only then do the games that a device rebuilds from its results pay what they earn.
bool mayHaveLostResults(Call& call, int playerId);

} // namespace server
