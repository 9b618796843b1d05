// What the players are told when a damage to the server's database lost some of what they had.
#pragma once

#include <string>
#include <vector>

namespace server {

class Call;

// The users whose accounts the call changes, as the database's note of changes since its copy names them.
std::vector<std::string> usersConcerned(Call& call);

} // namespace server
