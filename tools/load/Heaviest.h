// The heaviest request of each kind that a client may send, each timed as it is answered.
#pragma once

#include <functional>
#include <string>

#include "Wire.h"

namespace load {

// Prints a table of them. False when one of them was refused or not answered. With `startFresh`, which starts a server
// and returns it, the first is sent there as soon as it has started.
bool measureHeaviest(const Server& server, const std::string& prefix,
                     const std::function<Server()>& startFresh = nullptr);

} // namespace load
