// Waits for the game to be signed in to the server again.
#include "drive/session/SignedIn.h"

#include "drive/session/Session.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"

namespace drive {
namespace {

constexpr double POKE_SECONDS = 2;

} // namespace

int64_t signedInPlayer(Session& session, double seconds) {
    for (double waited = 0; !ServerGate::hasServerSession(); waited += POKE_SECONDS) {
        if (waited >= seconds) throw Failure("the player is not signed in to the server");
        ServerGate::ensureNetAvailable(
            [](bool online) {
                if (online) ServerGate::ensureSignedIn();
            },
            false, true);
        session.wait(POKE_SECONDS);
    }
    return ServerGate::server()->getSessionID();
}

} // namespace drive
