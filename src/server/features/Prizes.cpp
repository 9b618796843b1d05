// Claiming prizes: those that were offered, and those that a feature works out when it is asked.
#include "server/features/Prizes.h"

#include <fmt/format.h>

#include "messages/Codec.h"
#include "messages/proto/game_data.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/Player.h"
#include "server/features/Features.h"

namespace server {
namespace {

std::optional<msg::ClaimPrizeReply> storedAward(Call& call, const msg::ClaimPrize& claim, bool claimed) {
    const int player = call.player().id;
    const auto bytes =
        call.db.text("SELECT award FROM prizes WHERE player = ? AND reason = ? AND id = ? AND claimed = ?", player,
                     claim.reason(), claim.id(), claimed);
    if (!bytes) return std::nullopt;
    msg::ClaimPrizeReply award;
    const std::string what = fmt::format("prize {} {} of player {}", claim.reason(), claim.id(), player);
    if (readKeptReply(call, *bytes, award, what)) {
        std::optional<std::string> fault;
        for (const msg::Prize& prize : award.prize()) {
            if (!fault) fault = faultOfPrize(call.registry, prize);
        }
        if (!fault) return award;
        call.warn("Server could not read a kept reply of ClaimPrizeReply",
                  "Server pays nothing of the kept " + what + ": " + *fault);
    }
    // An offer that cannot be read pays nothing, and is no longer listed as waiting: its claim is then answered as
    // that of a prize already claimed.
    if (!claimed) {
        call.db.run("UPDATE prizes SET claimed = 1 WHERE player = ? AND reason = ? AND id = ?", player, claim.reason(),
                    claim.id());
    }
    return std::nullopt;
}

msg::ClaimPrizeReply claimPrize(Call& call, const msg::ClaimPrize& claim) {
    msg::ClaimPrizeReply reply = storedAward(call, claim, false).value_or(msg::ClaimPrizeReply());
    reply.set_reason(claim.reason());
    reply.set_id(claim.id());
    const auto feature = call.registry.claims.find(claim.reason());
    if (reply.prize().empty() && feature != call.registry.claims.end()) feature->second(call, claim, reply);
    // The client adds the prizes to its own wallet when it hears of them, so a retry has to name them again.
    if (reply.prize().empty()) return storedAward(call, claim, true).value_or(reply);

    for (const msg::Prize& prize : reply.prize()) call.player().grant(prize);
    call.registry.onPrizeGranted(call, reply);
    call.db.run("REPLACE INTO prizes VALUES (?, ?, ?, ?, 1)", call.player().id, claim.reason(), claim.id(),
                Blob{msg::encode(reply)});
    return reply;
}

void listUnclaimed(Call& call, msg::GetGameDataReply& reply) {
    // A claim names its prize by two whole numbers of 32 bits: one that they do not hold could never be claimed.
    constexpr Meaning::Range CLAIMED_BY = {-0x1p31, 0x1p31 - 1};
    const int player = call.player().id;
    for (auto row = call.db.query(
             "SELECT rowid, reason, id FROM prizes WHERE player = ? AND NOT claimed ORDER BY rowid", player);
         row.executeStep();) {
        const KeptRow kept = readRow(row.statement(), {{"reason", CLAIMED_BY}, {"id", CLAIMED_BY}});
        if (!kept.sound()) {
            const int64_t rowid = row.getColumn(0).getInt64();
            setAside(call, "prizes", rowid, player, kept.kept, fmt::format("offered prize of player {}", player),
                     kept.fault, [rowid](Call& in) { in.db.run("DELETE FROM prizes WHERE rowid = ?", rowid); });
            continue;
        }
        msg::ClaimPrize& waiting = *reply.add_unclaimed_prizes();
        waiting.set_reason(static_cast<int>(kept[0]));
        waiting.set_id(static_cast<int>(kept[1]));
    }
}

} // namespace

void offerPrize(Call& call, int playerId, const msg::ClaimPrizeReply& award) {
    call.db.run("INSERT OR IGNORE INTO prizes VALUES (?, ?, ?, ?, 0)", playerId, award.reason(), award.id(),
                Blob{msg::encode(award)});
}

void addPrizes(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS prizes (
            player INTEGER, reason INTEGER, id INTEGER, award BLOB NOT NULL, claimed INTEGER NOT NULL,
            PRIMARY KEY (player, reason, id)))");

    registry.handle<msg::ClaimPrize>(claimPrize);
    registry.onGameData.add(listUnclaimed);
}

} // namespace server
