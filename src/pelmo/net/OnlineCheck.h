// Finds out whether the network works: by a small file on the asset server, or failing that by the game server.
#pragma once

#include "base/Callback.h"

#include <string>

// Each check calls back once, later. The dialog of a failed check is left out until the scheduler runs.
// ServerGate::ensureNetAvailable also remembers the result.
namespace OnlineCheck {

void checkOnline(const std::string& url, const Callback<bool>& onResult, bool showError = true);
// Against GameSettings' OnlineCheckURL.
void checkNetAvailable(const Callback<bool>& onResult, bool showError = true);

} // namespace OnlineCheck
