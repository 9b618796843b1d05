// Commands about who is playing.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Files.h"
#include "server/Database.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>

namespace drive {
namespace {

void giveItem(Session& session, const Arguments& arguments) {
    server::Database(platform::Files::dataDir() / "server")
        .run("REPLACE INTO inventory SELECT id, ?, ? FROM accounts", toInt(arguments.number(0)),
             toInt(arguments.number(1)));
    const auto arrived = std::make_shared<bool>(false);
    ServerGate::sendMessage(msg::GetPlayerInfo(), [arrived](const ServerError*, const msg::GetPlayerInfoReply* reply) {
        if (reply) PlayerItems::updateFromPlayerInfo(reply->player_info());
        *arrived = reply != nullptr;
    });
    if (!session.waitUntil([arrived] { return *arrived; }, 10))
        throw Failure("the player has no account on the server");
}

void forgetLessons(Session&, const Arguments&) {
    using namespace Settings;
    for (const int bit : {TUTORIAL_SAND, TUTORIAL_WATER, TUTORIAL_ROUGH, TUTORIAL_CRABGRASS, TUTORIAL_GREATSHOT,
                          TUTORIAL_STORE, TUTORIAL_FREE_POWERUP, TUTORIAL_FREE_POWERUP_OVERFLOW}) {
        TutorialBits &= ~(1u << bit);
    }
}

std::vector<int> balances(const msg::PlayerInfo& info) {
    std::vector<int> counts{PlayerItems::getTokens(), PlayerItems::getLives()};
    for (const auto& item : info.inventory()) counts.push_back(PlayerItems::getInventoryItemCount(item.item_id()));
    return counts;
}

void expectBalances(Session& session, const Arguments&) {
    const auto agreed = std::make_shared<std::optional<bool>>();
    const auto told = std::make_shared<std::string>("no answer from the server");
    ServerGate::sendMessage(
        msg::GetPlayerInfo(), [agreed, told](const ServerError* error, const msg::GetPlayerInfoReply* reply) {
            if (!reply) {
                if (error) *told = fmt::format("the request failed: {} {}", error->type, error->text);
                return;
            }
            const std::vector<int> own = balances(reply->player_info());
            PlayerItems::updateFromPlayerInfo(reply->player_info());
            const std::vector<int> server = balances(reply->player_info());
            *agreed = own == server;
            *told = fmt::format("the player has {}, the server {}", fmt::join(own, " "), fmt::join(server, " "));
        });
    if (!session.waitUntil([agreed] { return agreed->has_value(); }, 10) || !**agreed)
        throw Failure("the server has other balances: " + *told);
}

// Once the uploads that are due have gone, every hole of the map that the player has stars for, and only those, with
// as many.
// The player is the one account that has signed in; the server's own players never do.
void expectResults(Session& session, const Arguments&) {
    session.waitUntil([] { return !TolvanePelmo::SyncOfflinePlaySent; }, 10);
    std::map<int, int> server;
    server::Database database(platform::Files::dataDir() / "server");
    SQLite::Statement rows(database.connection(),
                           "SELECT hole, max(stars) FROM results JOIN accounts ON player = accounts.id "
                           "WHERE key_hash IS NOT NULL AND stars > 0 AND hole <= ? GROUP BY hole");
    rows.bind(1, MapCourses::MaxHoleID);
    while (rows.executeStep()) server[rows.getColumn(0).getInt()] = rows.getColumn(1).getInt();
    std::map<int, int> own;
    for (int hole = 1; hole <= PlayerItems::getCurrentHoleID(); ++hole) {
        if (const int stars = PlayerItems::getHoleStars(hole); stars > 0) own[hole] = stars;
    }
    if (own.empty() || server != own) {
        throw Failure(fmt::format("the server holds stars for {} holes, the player for {}", server.size(), own.size()));
    }
}

void expectAvatar(Session& session, const Arguments& arguments) {
    const int hole = toInt(arguments.number(0));
    const auto there = [hole] {
        return NewMapManager::instance() && NewMapManager::instance()->holeidPlayer() == hole;
    };
    if (!session.waitUntil(there, 10)) throw Failure("the avatar stands elsewhere");
}

const Command balancesAgree("expect-balances", "Fails unless tokens, lives and items are as the server has them",
                            &expectBalances);
const Command resultsAgree("expect-results", "Fails unless the server holds the stars of every hole the player has won",
                           &expectResults);
const Command avatarAt("expect-avatar HOLE", "Fails unless the map's avatar stands at that hole", &expectAvatar);
const Command reach("reach HOLE", "Starts on the map, as a player who has come that far; `reach all` has finished all",
                    [](Session& session, const Arguments& arguments) {
                        session.reach(arguments.text(0) == "all" ? Session::ALL_HOLES : toInt(arguments.number(0)));
                    });
const Command give("give ITEM COUNT", "Puts items into the player's account on the game's own server", &giveItem);
const Command forget("forget-lessons", "Makes the table's tutorials new to the player again", &forgetLessons);

} // namespace
} // namespace drive
