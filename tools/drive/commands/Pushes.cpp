// Commands about the messages that the server pushes behind its answers.
#include "drive/Script.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Files.h"
#include "server/Database.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

namespace drive {
namespace {

constexpr double PATIENCE_SECONDS = 40;
constexpr double POKE_SECONDS = 2;
// As many as the game data lists.
constexpr int NOTIFICATIONS_LISTED = 50;

server::Database serverDatabase(const Arguments& arguments) {
    return server::Database(arguments.size() > 0 ? platform::Path(arguments.text(0))
                                                 : platform::Files::dataDir() / "server");
}

int64_t waitingPushes(const Arguments& arguments, int64_t player) {
    server::Database database = serverDatabase(arguments);
    SQLite::Statement rows(database.connection(), "SELECT count(*) FROM pushes WHERE player = ?");
    rows.bind(1, player);
    return rows.executeStep() ? rows.getColumn(0).getInt64() : 0;
}

// Every push reaches the game, however many answers are lost: once nothing waits on the server, each notification
// that the server keeps for the player is in the mailbox. A push rides behind an answer, so one is asked for now and
// then while any waits.
void expectPushes(Session& session, const Arguments& arguments) {
    for (double waited = 0;; waited += POKE_SECONDS) {
        const bool signedIn = ServerGate::hasServerSession();
        const int64_t waiting = signedIn ? waitingPushes(arguments, ServerGate::server()->getSessionID()) : 0;
        if (signedIn && waiting == 0) break;
        if (waited >= PATIENCE_SECONDS) {
            throw Failure(signedIn ? fmt::format("the server still holds {} pushes for the player", waiting)
                                   : std::string("the player cannot sign in to the server"));
        }
        signedIn ? ServerGate::sendMessage(msg::GetPlayerInfo()) : ServerGate::ensureSignedIn([](bool) {});
        session.wait(POKE_SECONDS);
    }
    const int64_t player = ServerGate::server()->getSessionID();

    std::set<int> kept;
    server::Database database = serverDatabase(arguments);
    SQLite::Statement rows(database.connection(),
                           "SELECT id FROM notifications WHERE player = ? ORDER BY id DESC LIMIT ?");
    rows.bind(1, player);
    rows.bind(2, NOTIFICATIONS_LISTED);
    while (rows.executeStep()) kept.insert(rows.getColumn(0).getInt());
    for (const auto& notification : Inbox::getNotifications()) kept.erase(notification->id());
    if (!kept.empty()) throw Failure(fmt::format("the mailbox lacks the notifications {}", fmt::join(kept, ", ")));
}

const Command pushesArrived("expect-pushes [SERVER_DATA_DIR]",
                            "Fails unless the server holds no push for the player, and the mailbox every notification",
                            &expectPushes);

} // namespace
} // namespace drive
