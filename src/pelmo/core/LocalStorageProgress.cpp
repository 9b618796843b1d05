// Keeps the holes that were won on this device from being lost to an older copy on the server.
#include "base/Immortal.h"
#include "pelmo/core/LocalStorage.h"

#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Identity.h"
#include "pelmo/core/ports/PlayerData.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace LocalStorage {
namespace {

using GameSession = msg::SyncOfflinePlay::GameSession;
using HoleResults = std::map<int, PlayerData::HoleResult>;

// Two calls bracket the arrival of the server's game data: backupUserData copies the store and the
// hole results, and updateProgress compares that copy with what the player data holds afterwards.
// When the device had won further, its games and items are put back, the missing wins are added as
// offline games, and the stores are written. The copy lives in memory for the process, so without
// a backup updateProgress does nothing.
struct Backup {
    Value data;
    HoleResults holesPlayed;
};

struct Saved {
    std::optional<Backup> backup;
};

Saved& saved() {
    return immortal<Saved>();
}

int highestWonHole(const HoleResults& results) {
    const int lastHole = PlayerData::port().maxHoleID();
    int highest = 0;
    for (const auto& [holeId, result] : results) {
        // The map runs in ascending order, so the last match is the highest. Holes beyond the last
        // one known are skipped.
        if (holeId <= lastHole && result.stars > 0) highest = holeId;
    }
    return highest;
}

// Counts up from hole 1 and stops at the first gap: with stars on holes 1, 2 and 4 the result is
// 2, and with none on hole 1 it is 0.
int endOfUnbrokenWins(const HoleResults& results) {
    int holeId = 0;
    while (results.contains(holeId + 1) && results.at(holeId + 1).stars > 0) ++holeId;
    return holeId;
}

bool hasWinningGame(const std::vector<GameSession>& games, int holeId) {
    return std::ranges::any_of(games, [&](const GameSession& game) {
        return game.start().hole_id() == holeId && game.end().hole_id() == holeId && game.end().stars() > 0;
    });
}

GameSession makeGame(int holeId, const PlayerData::HoleResult& result) {
    GameSession game;
    game.set_timestamp(TolvanePelmo::ServerTime().currentTime());
    game.mutable_start()->set_hole_id(holeId);
    msg::GameEnd& end = *game.mutable_end();
    end.set_hole_id(holeId);
    end.set_stars(result.stars);
    end.set_score(result.score);
    end.set_drive(0);
    end.set_met_objective(true);
    end.set_met_challenge(true);
    msg::setChecksum(end, result.score);
    return game;
}

// Brings back the holes, items and unreported purchases of the device, but neither lives nor tokens beyond the
// server's: the server pays for the restored holes itself, once their games arrive.
void restorePlayerItems(const Bytes& record) {
    PlayerData& player = PlayerData::port();
    // Both numbers must be read before the load, or there would be nothing to compare the record
    // with.
    const int serverLives = player.lives();
    const int serverTokens = player.confirmedTokens();
    player.load(record);
    const int surplus = player.lives() - serverLives;
    // With 3 lives from the server and 5 after the load, 2 are removed; with 2 after the load,
    // nothing is added.
    if (!GameSettings::ClientLifeAuthority && surplus > 0) player.removeLives(surplus);
    if (player.confirmedTokens() > serverTokens) player.setConfirmedTokens(serverTokens);
    player.save();
}

} // namespace

void backupUserData() {
    Console::info(fmt::format("===== backupUserData {} {}", Data()["ZezeID"].asString(), Identity::port().getZezeID()));
    // Saving comes first, so that whatever it puts into the store is part of the copy.
    PlayerData::port().save();
    saved().backup = Backup{Data(), PlayerData::port().holesPlayed()};
}

void updateProgress() {
    const std::optional<Backup>& backup = saved().backup;
    if (!backup) return;
    forgetOldZezeID();
    const int localTop = highestWonHole(backup->holesPlayed);
    const int serverTop = endOfUnbrokenWins(PlayerData::port().holesPlayed());
    // With a local top of 7 and a server top of 4, holes 5 to 7 are looked at below.
    if (localTop <= serverTop) return;

    // Games and items go back before fixMissingOfflineGames, which reads both: the games to see
    // which wins are already queued, the hole results to find those that are not.
    Data().set("Games", backup->data["Games"]);
    if (const Bytes* record = backup->data["playerInfo"].bytes()) restorePlayerItems(*record);
    fixMissingOfflineGames(serverTop + 1, localTop);
    update();
}

void fixMissingOfflineGames(int holeFrom, int holeTo) {
    const auto stored = StoredRecords::readAll<GameSession>(Data()["Games"]);
    const HoleResults results = PlayerData::port().holesPlayed();
    Value::Array& games = Data().edit("Games").editItems();
    for (const auto& [holeId, result] : results) {
        if (holeId < holeFrom || holeId > holeTo || result.score == 0 || result.stars == 0) continue;
        // Each hole occurs once in the results, so the games read before the loop need no refresh
        // while new ones are added.
        if (!hasWinningGame(stored, holeId)) games.push_back(StoredRecords::write(makeGame(holeId, result)));
    }
}

} // namespace LocalStorage
