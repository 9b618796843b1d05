// Uploads the holes that were played out of the server's reach.
#pragma once

namespace OfflineSync {

// Does nothing without a session, or while an upload is under way. After any failure the games stay stored.
void syncOfflinePlay();

} // namespace OfflineSync
