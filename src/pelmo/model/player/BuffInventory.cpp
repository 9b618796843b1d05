// The buffs that the player holds, and those that are running.
#include "pelmo/model/player/State.h"

#include "base/Numbers.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"

namespace PlayerItems {

// False means that no unit, bought or free, is held, and then `callback` is never called. True
// means only that the request was handed on. The count is not lowered here: whatever changes comes
// with the player info in the reply.
bool activateBuff(int buffID, const Callback<const msg::ActivateBuffReply*>& callback) {
    if (getInventoryItemCount(buffID) <= 0) return false;
    msg::ActivateBuff request;
    request.set_buff_id(buffID);
    const auto onReply = [buffID, callback = callback.retained()](const ServerError*,
                                                                  const msg::ActivateBuffReply* reply) {
        // The error itself is not passed on, so the caller knows a failure only by the null.
        if (!reply) return callback(nullptr);
        EventUtils::customEvent(std::to_string(buffID), 1, "1", "buff", "buff_activation", "n_a");
        // The perk runs from now on the server's word: it shows as running once the disk holds it.
        saveThen(
            [reply] {
                // This change reads `reply` through the pointer, so it has to run while the
                // handler is still on the stack. The callback comes on a later frame and therefore
                // carries its own copy.
                if (reply->has_updated_player_info()) updateFromPlayerInfo(reply->updated_player_info());
            },
            [callback, kept = *reply] { callback(&kept); });
    };
    ServerGate::sendMessage(request, onReply);
    return true;
}

// Counts units, not kinds: two of one buff and three of another give 5.
int getUnusedBuffCount() {
    int total = 0;
    for (const auto& [buffID, count] : getBuffInventory()) total = sum(total, count);
    return total;
}

bool hasUnusedBuffs() {
    return !getBuffInventory().empty();
}

std::map<int, int> getBuffInventory() {
    std::map<int, int> counts;
    for (const auto& [itemID, info] : state().Inventory) {
        if (!BuffDefHandler::isBuff(itemID)) continue;
        // The count looks the item up with operator[], which adds missing keys. This key comes
        // from the map itself, so nothing is inserted during the walk.
        if (const int count = getInventoryItemCount(itemID); count > 0) counts[itemID] = count;
    }
    return counts;
}

// The end time is not looked at here: a buff is returned for as long as it has an entry.
std::optional<ActiveBuffInfo> getActiveBuffInfo(int buffID) {
    const auto found = state().ActiveBuffs.find(buffID);
    if (found == state().ActiveBuffs.end()) return std::nullopt;
    return found->second;
}

std::vector<ActiveBuffInfo> getAllActiveBuffInfo() {
    std::vector<ActiveBuffInfo> all;
    for (const auto& [buffID, info] : state().ActiveBuffs) all.push_back(info);
    return all;
}

std::vector<ActiveBuffInfo> getAllActiveBuffInfoByType(int type) {
    std::vector<ActiveBuffInfo> matching = getAllActiveBuffInfo();
    std::erase_if(matching, [type](const ActiveBuffInfo& info) {
        const auto definition = BuffDefHandler::getBuff(info.buffID);
        // A buff without a definition has no type to compare, so it is dropped for whichever type
        // is asked.
        return !definition || definition->type() != type;
    });
    return matching;
}

void removeBuff(int buffID) {
    state().ActiveBuffs.erase(buffID);
}

void storeActiveBuff(const msg::ActiveBuff& buff) {
    // The message gives the time that is left, which is tied to the present here. A buff stored
    // again under the same ID replaces its earlier entry.
    state().ActiveBuffs[buff.id()] = {buff.id(), Date{toInt64(buff.start_date())}, fromNow(buff.time_remaining())};
}

} // namespace PlayerItems
