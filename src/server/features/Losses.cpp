// Telling each player once what a damage lost: what changed after the copy that the database was restored from, or
// everything, when it had to start afresh. The device's sync brings the results of holes back by itself.
#include "server/features/Losses.h"

#include "base/Json.h"
#include "messages/proto/mail.pb.h"
#include "server/Call.h"
#include "server/features/Features.h"
#include "server/features/Notifications.h"

namespace server {
namespace {

constexpr int64_t DAY = 24 * 60 * 60 * 1000;
// Ids that the clients may have been given before the damage are not given again: a notification that they remember
// as read, or a push that they have handled, would go unseen. More than a server hands out between two copies.
constexpr int64_t IDS_SKIPPED = 1 << 20;
// After a start afresh nobody's account is known, so each one that is made again within this time is told.
constexpr int64_t AFRESH_TOLD_FOR = 30 * DAY;
constexpr const char* EVERY_NEW_ACCOUNT = "*";
// When the player was told of a loss: the device's results come back in the syncs after it, and pay while they may.
constexpr const char* LOSS_TOLD = "losses.told";
constexpr int64_t RESULTS_RESTORED_FOR = 30 * DAY;

std::string userOf(Call& call, int playerId) {
    return call.db.text("SELECT user FROM accounts WHERE id = ?", playerId).value_or("");
}

void skipIds(Call& call) {
    call.db.run("UPDATE sqlite_sequence SET seq = seq + ?", IDS_SKIPPED);
    call.db.run(R"(INSERT INTO sqlite_sequence (name, seq) SELECT name, ? FROM sqlite_master
                   WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%'
                   AND name NOT IN (SELECT name FROM sqlite_sequence))",
                IDS_SKIPPED);
}

void addLoss(Call& call, const std::string& user, bool afresh, std::optional<int64_t> until = std::nullopt) {
    call.db.run(R"(INSERT INTO losses VALUES (?1, ?2, ?3)
                   ON CONFLICT (user) DO UPDATE SET afresh = max(afresh, ?2), until = ?3)",
                user, afresh ? 1 : 0, until);
}

void noteLoss(Call& call) {
    const std::optional<Loss> loss = call.db.takeLoss();
    if (!loss) return;
    skipIds(call);
    for (const std::string& user : loss->users) addLoss(call, user, !loss->restored);
    if (!loss->everyone) return;
    if (!loss->restored) return addLoss(call, EVERY_NEW_ACCOUNT, true, call.now + AFRESH_TOLD_FOR);
    for (auto row = call.db.query(R"(SELECT accounts.user FROM accounts JOIN users ON users.id = accounts.user
                                     WHERE users.secret_hash IS NOT NULL)");
         row.executeStep();) {
        addLoss(call, row.getColumn(0).getString(), false);
    }
}

void noteAccountMadeAgain(Call& call) {
    const auto until = call.db.number("SELECT until FROM losses WHERE user = ?", EVERY_NEW_ACCOUNT);
    if (until && *until > call.now) addLoss(call, userOf(call, call.player().id), true);
}

// A message of the mailbox, in the player's language.
void tellOfLoss(Call& call) {
    const int playerId = call.player().id;
    const std::string user = userOf(call, playerId);
    const auto afresh = call.db.number("SELECT afresh FROM losses WHERE user = ?", user);
    if (!afresh) return;
    call.db.run("DELETE FROM losses WHERE user = ?", user);
    call.player().setNumber(LOSS_TOLD, call.now);
    const Value::Object restoredText{{"header", "L[SERVER_RESTORED_HEADER]"}, {"body", "L[SERVER_RESTORED_BODY]"}};
    const Value::Object afreshText{{"header", "L[SERVER_STARTED_AFRESH_HEADER]"},
                                   {"body", "L[SERVER_STARTED_AFRESH_BODY]"}};
    notify(call, playerId, msg::Notification::SYSTEM_NOTIFICATION, *afresh != 0 ? afreshText : restoredText);
}

} // namespace

std::vector<std::string> usersConcerned(Call& call) {
    std::vector<std::string> users;
    for (const int id : call.playersConcerned()) {
        if (std::string user = userOf(call, id); !user.empty()) users.push_back(std::move(user));
    }
    return users;
}

bool mayHaveLostResults(Call& call, int playerId) {
    if (call.db.number("SELECT afresh FROM losses WHERE user = ?", userOf(call, playerId))) return true;
    const std::optional<int64_t> told = call.player(playerId).number(LOSS_TOLD);
    return told && call.now - *told < RESULTS_RESTORED_FOR;
}

void addLosses(Registry& registry) {
    registry.addTables(
        "CREATE TABLE IF NOT EXISTS losses (user TEXT PRIMARY KEY, afresh INTEGER NOT NULL, until INTEGER)");
    registry.onStart.add(noteLoss);
    registry.onNewAccount.add(noteAccountMadeAgain);
    registry.onSignIn.add(tellOfLoss);
    registry.onPlayerInfo.add([](Call& call, msg::PlayerInfo&) { tellOfLoss(call); });
}

} // namespace server
