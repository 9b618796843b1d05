// Uploads the holes that were played out of the server's reach.
#pragma once

#include "base/Callback.h"

namespace OfflineSync {

// Does nothing without a session, or while an upload is under way. After any failure the games stay stored, and
// while they do the network is checked now and then: they go up as soon as it is back.
void syncOfflinePlay();

// Sends the games held back first, and then runs `then` once: with true when none is held any more, so that what
// the caller sends next reaches the server after them; with false when they could not go, and still wait. A hole's
// end that has gone to the server and is still to be answered, as while it is tried again, is waited for first.
void afterHeldGames(const Callback<bool>& then);

} // namespace OfflineSync
