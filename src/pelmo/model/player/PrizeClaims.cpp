// Claiming prizes, and making them the player's.
#include "pelmo/model/player/State.h"

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/net/ServerGate.h"

namespace PlayerItems {
namespace {

// The result points into state().UnclaimedPrizes, so it must not be kept: setUnclaimedPrizes and
// an applied claim both change that list. Null when no claim has this reason.
const msg::ClaimPrize* firstUnclaimed(msg::ClaimPrize::PrizeReason reason) {
    for (const msg::ClaimPrize& claim : state().UnclaimedPrizes) {
        if (claim.reason() == reason) return &claim;
    }
    return nullptr;
}

// False means that nothing was added or announced here. Other items count as bought units, not
// free ones: with 5 held and a prize of 3, 8 is stored and 3 is announced. sum() stops at the
// limits of int.
bool realizeItem(const msg::Prize& prize) {
    // The server has started an instant buff already.
    if (const auto buff = BuffDefHandler::getBuff(prize.item_id()); buff && buff->instant()) return false;
    int& held = state().Inventory[prize.item_id()].numPurchased;
    held = sum(held, prize.quantity());
    announceItem(prize.item_id(), prize.quantity());
    return true;
}

// The server has given the prize already, and a run killed once it shows could not claim it again: the player is
// shown it, and told of the claim, once the disk holds it.
void applyClaim(const msg::ClaimPrize& claim, const msg::ClaimPrizeReply& reply, bool delayRealization,
                const Callback<const msg::ClaimPrizeReply*>& callback) {
    // The first function runs during this call and may capture by reference. The second runs on a
    // later frame, when the arguments are gone, and so holds copies.
    saveThen(
        [&] {
            // All the buffs are stored before the one update that takes them up. This happens even
            // with `delayRealization`, which holds back only the prizes; those remain in the reply
            // that the callback receives.
            for (const msg::ActiveBuff& buff : reply.activated_buffs()) storeActiveBuff(buff);
            if (reply.activated_buffs_size() > 0) PerkBuffManager::updateActiveBuffs();
            if (!delayRealization) {
                for (const msg::Prize& prize : reply.prize()) realizeClaimedPrize(prize);
            }
            // Found by id, not by position, since setUnclaimedPrizes may have replaced the list
            // while the request was under way.
            std::erase_if(state().UnclaimedPrizes,
                          [&](const msg::ClaimPrize& waiting) { return waiting.id() == claim.id(); });
        },
        [claim, reply, callback] {
            if (claim.reason() == msg::ClaimPrize::ACHIEVEMENT) {
                Achievements::getAchievements([] { announce(GameEvents::ACHIEVEMENT_UPDATED); });
            }
            TolvanePelmo::Singleton().dispatchEvent(
                PlayerItemsEvent(PlayerItemsEvent::RewardClaimedEvent, {.ID = claim.id(), .Reason = claim.reason()}));
            // Points to the copy held by this function, so a callback that needs the reply later
            // must copy it.
            callback(&reply);
        });
}

} // namespace

void claimPrize(int reason, int id, const Callback<const msg::ClaimPrizeReply*>& callback, bool delayRealization,
                bool showConnectError) {
    msg::ClaimPrize claim;
    claim.set_reason(reason);
    claim.set_id(id);
    const auto onReply = [claim, delayRealization, callback = callback.retained()](const ServerError*,
                                                                                   const msg::ClaimPrizeReply* reply) {
        // After a failure the claim stays in the unclaimed list, so it can be made again.
        if (!reply) return callback(nullptr);
        applyClaim(claim, *reply, delayRealization, callback);
    };
    ServerGate::sendMessage(claim, onReply, {.showError = showConnectError});
}

// True when the prize was passed on, false for an instant buff or a type not listed. The item
// branch changes memory only, while addLives saves by itself; within applyClaim the save made by
// saveThen covers both.
bool realizeClaimedPrize(const msg::Prize& prize) {
    switch (prize.type()) {
    case msg::Prize::COINS: addPrizeTokens(prize.quantity(), &prize); return true;
    case msg::Prize::LIVES: addLives(prize.quantity()); return true;
    case msg::Prize::STAR: addBonusStars(prize.quantity()); return true;
    case msg::Prize::ITEM: return realizeItem(prize);
    default: return false;
    }
}

// Replaces the whole list without an event or a save. Pointers from the getUnclaimed functions are
// invalid afterwards.
void setUnclaimedPrizes(std::vector<msg::ClaimPrize> prizes) {
    state().UnclaimedPrizes = std::move(prizes);
}

const std::vector<msg::ClaimPrize>& getUnclaimedPrizes() {
    return state().UnclaimedPrizes;
}

bool hasUnclaimedRatePrize() {
    return firstUnclaimed(msg::ClaimPrize::RATED) != nullptr;
}

// Claims the first match only. Its entry leaves the list when the reply is applied, so
// hasUnclaimedRatePrize() stays true until then.
void claimRatePrize() {
    if (const msg::ClaimPrize* claim = firstUnclaimed(msg::ClaimPrize::RATED)) claimPrize(claim->reason(), claim->id());
}

bool hasUnclaimedTournamentPrize() {
    return getUnclaimedTournamentPrize() != nullptr;
}

bool hasUnclaimedSeasonPrize() {
    return getUnclaimedSeasonPrize() != nullptr;
}

const msg::ClaimPrize* getUnclaimedTournamentPrize() {
    return firstUnclaimed(msg::ClaimPrize::TOURNAMENT);
}

const msg::ClaimPrize* getUnclaimedSeasonPrize() {
    return firstUnclaimed(msg::ClaimPrize::SEASON);
}

} // namespace PlayerItems
