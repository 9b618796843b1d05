// The heaviest request of each kind that a client may send, each timed as it is answered.
#pragma once

#include "Wire.h"

namespace load {

// Prints a table of them. False when one of them was refused or not answered.
bool measureHeaviest(const Server& server, const std::string& prefix);

} // namespace load
