// The prize wheel: the day's free spin, and what a spin wins.
#include "base/Digest.h"
#include "messages/JsonRecords.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/game_data.pb.h"
#include "server/Call.h"
#include "server/features/Days.h"
#include "server/features/Features.h"

namespace server {
namespace {

constexpr int64_t DAY_MS = 24 * 60 * 60 * 1000;
constexpr int MOST_MULTIPLIERS = 2;
// For a claim without an id: the wheel takes longer than this to stop, so a claim that comes sooner is a retry.
constexpr int64_t RETRY_WINDOW_MS = 4000;

// Each day's free spin, by its own record (see Days.h); and the one day of the last, as it was kept before.
constexpr const char* FREE_SPIN = "wheel.free";
constexpr const char* FREE_SPIN_DAY = "wheel.freeDay";
constexpr const char* LAST_SPIN = "wheel.last";
constexpr const char* LAST_SPIN_TIME = "wheel.lastTime";
constexpr const char* LAST_CLAIM = "wheel.lastClaim";

struct Wheels {
    msg::GetGameDataReply tables;
    // Free spins are given only while the setting SpinEnabled is on.
    bool enabled = false;

    bool hasFreeSpin(Call& call) const {
        const int64_t today = call.now / DAY_MS;
        return enabled && call.player().number(FREE_SPIN_DAY) != today &&
               !Days::hasCome(call.player(), FREE_SPIN, today);
    }
};

// Every slot is as likely as any other.
msg::SpinDescription draw(const msg::SpinWheel& wheel) {
    msg::SpinDescription spin;
    int multiplier = 1;
    while (!spin.has_spin_total()) {
        const Bytes random = Digest::secretBytes(sizeof(uint32_t));
        const msg::Prize& slot =
            wheel.spin_values(ByteReader(random, Endian::Big).readUint32() % wheel.spin_values_size());
        if (slot.type() != msg::Prize::MULTIPLIER) {
            *spin.add_spin_sequence() = *spin.mutable_spin_total() = slot;
            spin.mutable_spin_total()->set_quantity(slot.quantity() * multiplier);
        } else if (spin.spin_sequence_size() < MOST_MULTIPLIERS) {
            *spin.add_spin_sequence() = slot;
            multiplier *= slot.quantity();
        }
    }
    return spin;
}

bool isRepeat(Call& call, const msg::ClaimSpin& claim) {
    const Player& player = call.player();
    if (claim.has_claim_id()) return player.number(LAST_CLAIM) == claim.claim_id();
    const auto last = player.number(LAST_SPIN_TIME);
    return last && Days::isWithin(*last, call.now, RETRY_WINDOW_MS);
}

msg::ClaimSpinReply claimSpin(Call& call, const Wheels& wheels, const msg::ClaimSpin& claim) {
    Player& player = call.player();
    msg::ClaimSpinReply reply;
    if (isRepeat(call, claim)) {
        // One that a damage has left unreadable is answered as a spin that failed, and pays nothing again.
        readKeptReply(call, player.text(LAST_SPIN).value_or(""), reply,
                      "the last spin of player " + std::to_string(player.id));
        return reply;
    }
    const bool free = wheels.hasFreeSpin(call);
    if (!free && player.spins <= 0) {
        // A repeat of this claim must not find the spin before it.
        if (claim.has_claim_id()) {
            player.setText(LAST_SPIN, reply.SerializeAsString());
            player.setNumber(LAST_CLAIM, claim.claim_id());
        }
        return reply;
    }
    if (claim.has_claim_id()) player.setNumber(LAST_CLAIM, claim.claim_id());
    free ? static_cast<void>(Days::comeOnce(player, FREE_SPIN, call.now / DAY_MS)) : static_cast<void>(--player.spins);
    *reply.mutable_spin() = draw(free ? wheels.tables.free_spin_wheel() : wheels.tables.spin_wheel());
    player.grant(reply.spin().spin_total());
    player.setText(LAST_SPIN, reply.SerializeAsString());
    player.setNumber(LAST_SPIN_TIME, call.now);
    return reply;
}

} // namespace

void addPrizeWheel(Registry& registry) {
    Wheels wheels{.enabled = registry.settings().flag("SpinEnabled", false)};
    msg::fromValue(registry.readData("wheels.json"), wheels.tables);

    registry.onGameData.add([wheels](Call&, msg::GetGameDataReply& reply) { reply.MergeFrom(wheels.tables); });
    registry.onPlayerInfo.add([wheels](Call& call, msg::PlayerInfo& info) {
        info.set_has_daily_spin(wheels.hasFreeSpin(call));
        if (info.has_daily_spin()) info.set_spins(info.spins() + 1);
    });
    registry.handle<msg::ClaimSpin>(
        [wheels](Call& call, const msg::ClaimSpin& claim) { return claimSpin(call, wheels, claim); });
}

} // namespace server
