// The player's items, buffs and unreported token purchases.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "pelmo/model/boosts/ActiveBuffInfo.h"

#include <optional>

class InAppProduct;

namespace msg {
class ActivateBuffReply;
class Prize;
class TokenProductPurchase;
} // namespace msg

namespace PlayerItems {

// ---- Items, by the ids of PremiumItems and of buffs

// Bought and free units that are left.
int getInventoryItemCount(int itemID);
int getInventoryItemPurchasedCount(int itemID);
int getInventoryItemFreeCount(int itemID);
// Bought and free units used since the last clearEscrow.
int getInventoryItemUsedCount(int itemID);
// The mulligan, while a perk or buff makes it free.
bool getInventoryItemInfinite(int itemID);

// Bought on the device. No event, no save.
void addItemToInventory(int itemID, int quantity = 1);
// For the hole in play only.
void addFreeItemToInventory(int itemID, int quantity = 1);
// Free units go first. False, and an error in the log, when there is none.
bool useItem(int itemID);
// Runs `then` once the disk holds every use of a bought unit made so far: at once when none waits for it. A use is
// shown only then, as a purchase is, so that a run killed once it shows finds the unit spent.
void whenUsesKept(const Callback<>& then);

// ---- What the next report to the server carries

// An item's id once for each bought unit used.
std::vector<int> getUsedPurchasedList();
// As many as the server takes in one report, the oldest first; the rest wait for the next.
constexpr int MOST_PURCHASES_A_REPORT = 100;
std::vector<msg::TokenProductPurchase> getPurchases();
// Takes the product's token price and notes the purchase; grants nothing.
void addPurchase(const std::string& sku, bool saveChanges = true);
// After a report: folds every escrow into its confirmed count, forgets the purchases that the report carried, and
// saves. No event.
// `keepPurchases` leaves them for a report that the server has not yet answered, so that a run that ends before the
// answer sends them again; the server counts a purchase once.
void clearEscrow(bool clearFreeItems = true, bool keepPurchases = false);
// Once the server has answered a report: forgets the purchases that it carried, and saves when that changed anything.
void forgetPurchases(const std::vector<msg::TokenProductPurchase>& reported);

// The escrow as a report carries it, for a report whose answer is to confirm it.
struct ReportedEscrow {
    // The folds made before the report; a later one has confirmed the report's escrow already.
    uint64_t folds = 0;
    int tokens = 0;
    int lives = 0;
    // Item id to its escrow and its bought units used.
    std::map<int, std::pair<int, int>> items;
};
ReportedEscrow getReportedEscrow();
// Once the server has answered a report: folds as much of the escrow as the report carried and forgets its purchases.
// What was bought or used while the report was on its way stays for the next report. Saves; no event.
void foldReportedEscrow(const ReportedEscrow& reported, const std::vector<msg::TokenProductPurchase>& purchases);

// The analytics event of tokens gained (above 0) or spent, named after the prize's reason. `data` adds fields.
void tokenEvent(int tokens, const msg::Prize* prize, const InAppProduct* product = nullptr, const Value& data = {});

// ---- Buffs

// False, with nothing sent and no call back, when the player has none. The reply is null after a failure.
bool activateBuff(int buffID, const Callback<const msg::ActivateBuffReply*>& callback = {});
int getUnusedBuffCount();
bool hasUnusedBuffs();
// Buff id to count, for those that the player has.
std::map<int, int> getBuffInventory();

std::optional<ActiveBuffInfo> getActiveBuffInfo(int buffID);
std::vector<ActiveBuffInfo> getAllActiveBuffInfo();
// `type` is a msg::PerkBuff::PerkBuffType.
std::vector<ActiveBuffInfo> getAllActiveBuffInfoByType(int type);
// For a buff that has ended.
void removeBuff(int buffID);

} // namespace PlayerItems
