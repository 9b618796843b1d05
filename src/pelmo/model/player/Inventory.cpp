// Items: holding, using, and settling them with the server.
#include "base/Immortal.h"
#include "pelmo/model/player/State.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace PlayerItems {
namespace {

// The number ties a snapshot from getReportedEscrow to the escrow it was taken from:
// foldReportedEscrow applies the counts only while the number is still the same. It is held in
// memory for this run.
struct Escrow {
    // How often the escrow has been folded whole.
    uint64_t EscrowFolds = 0;
};

Escrow& escrow() {
    return immortal<Escrow>();
}

// The bought units used whose record the disk is yet to hold, and what waits for it.
struct Keeping {
    // Raised by spendUnit before its save and lowered by onUseKept after it.
    int unwritten = 0;
    std::vector<Callback<>> waiting;
};

Keeping& keeping() {
    return immortal<Keeping>();
}

void onUseKept() {
    if (--keeping().unwritten > 0) return;
    // The list is taken out before the calls, so a callback that asks to wait again joins a new
    // list instead of growing the one being walked.
    for (const Callback<>& then : std::exchange(keeping().waiting, {})) then();
}

// True when any was still there.
bool erasePurchases(const std::vector<msg::TokenProductPurchase>& reported) {
    bool changed = false;
    for (const msg::TokenProductPurchase& purchase : reported) {
        const auto found = state().Purchases.find(purchase.date());
        // The date is the key, but the SKU must match too: another purchase under the same date
        // stays.
        if (found == state().Purchases.end() || found->second != purchase.sku()) continue;
        state().Purchases.erase(found);
        changed = true;
    }
    return changed;
}

// Asking about an item is enough to give it an entry in the saved record.
InventoryInfo& entry(int itemID) {
    return state().Inventory[itemID];
}

// With 3 purchased, 2 in escrow and 1 used, 4 are left.
int purchasedLeft(const InventoryInfo& info) {
    return sum(sum(info.numPurchased, info.numEscrow), -info.usedPurchased);
}

std::string analyticsName(int itemID) {
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    return item ? EventUtils::powerupNameToEventName(item->name()) : std::to_string(itemID);
}

void reportUseToBetaTest(int itemID) {
    if (!GameSettings::KontagentBetaEventsEnabled) return;
    const std::optional<HoleInPlay::CardCounts> cards = HoleInPlay::port().cardCounts();
    if (!cards) return;
    const Value::Object details = {{"cards_drawn_normal", "n/a"},
                                   {"cards_drawn_powerup", cards->drawn},
                                   {"cards_face_up", cards->tappable},
                                   {"playable_cards", cards->playable},
                                   {"power_up_used", analyticsName(itemID)}};
    EventUtils::customEvent("cards_drawn", 1, "1", "beta_test", "game_play_tune", "play_mechanic",
                            EventUtils::buildGamePlayRollUp(details));
}

// An infinite item costs nothing. Otherwise free units go before bought ones, since free ones can
// be lost when the escrow is cleared.
void spendUnit(int itemID) {
    if (getInventoryItemInfinite(itemID)) return;
    if (getInventoryItemFreeCount(itemID) > 0) {
        ++entry(itemID).usedFree;
    } else {
        // A bought unit lasts past the hole, and the server hears of its use only later: until then the disk alone
        // keeps it from coming back.
        ++keeping().unwritten;
        // `unwritten` is already raised here, so that a whenUsesKept call right after this one
        // waits for the save.
        saveThen([itemID] { ++entry(itemID).usedPurchased; }, &onUseKept);
    }
}

// With 3 free units of which 1 was used, 2 are logged as lost and both counts start again at 0.
// While the item is infinite its free counts stay as they are.
void dropFreeUnits(int itemID, InventoryInfo& info) {
    if (getInventoryItemInfinite(itemID)) return;
    const int lost = info.numFree - info.usedFree;
    info.numFree = info.usedFree = 0;
    if (lost <= 0) return;
    EventUtils::customEvent(analyticsName(itemID), lost, EventUtils::getCurrentHoleID(), "items", "removed",
                            "power_up_award_lost", EventUtils::buildGamePlayRollUp(Value::Object{{"temporary", 1}}));
}

void clearEscrowItem(int itemID, InventoryInfo& info, bool clearFreeItems) {
    // Must come before the next line, as purchasedLeft reads the fields that it zeroes. Counts of
    // 3, 2 and 1 become 4, 0 and 0, which leaves the player just as many.
    info.numPurchased = purchasedLeft(info);
    info.numEscrow = info.usedPurchased = 0;
    if (clearFreeItems) dropFreeUnits(itemID, info);
}

} // namespace

int getInventoryItemCount(int itemID) {
    return sum(getInventoryItemPurchasedCount(itemID), getInventoryItemFreeCount(itemID));
}

int getInventoryItemPurchasedCount(int itemID) {
    return purchasedLeft(entry(itemID));
}

int getInventoryItemFreeCount(int itemID) {
    const InventoryInfo& info = entry(itemID);
    // An infinite item counts as one more free unit, so useItem still finds one when the real ones
    // are gone.
    return sum(info.numFree - info.usedFree, getInventoryItemInfinite(itemID) ? 1 : 0);
}

int getInventoryItemUsedCount(int itemID) {
    const InventoryInfo& info = entry(itemID);
    return sum(info.usedPurchased, info.usedFree);
}

// Worked out from the active perks at each call, so it can change between two calls. No other item
// can be infinite.
bool getInventoryItemInfinite(int itemID) {
    return itemID == PremiumItems::ITEMID_RUDORODA &&
           !PerkBuffManager::getBestActivePerkBuffForType(msg::PerkBuff::FREE_RUDORODAS).empty();
}

// New units go to the escrow and not to `numPurchased`, where only a fold moves them. A quantity
// of 0 or less changes no count.
void addItemToInventory(int itemID, int quantity) {
    InventoryInfo& info = entry(itemID);
    if (quantity > 0) info.numEscrow = sum(info.numEscrow, quantity);
}

// Free units that arrive while the item is infinite are dropped, not saved up for later.
void addFreeItemToInventory(int itemID, int quantity) {
    InventoryInfo& info = entry(itemID);
    if (quantity > 0 && !getInventoryItemInfinite(itemID)) info.numFree = sum(info.numFree, quantity);
}

bool useItem(int itemID) {
    if (getInventoryItemFreeCount(itemID) <= 0 && getInventoryItemPurchasedCount(itemID) <= 0) {
        Console::error(fmt::format("tried to use item that player doesn't have {}", itemID));
        return false;
    }
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    // A bundle is not spent here, though its use is still reported and returns true. An item
    // without a definition is spent, but counts for no achievement.
    if (!item || item->category() != PremiumItems::CATEGORY_BUNDLE) {
        spendUnit(itemID);
        if (item) Achievements::onUsePowerup(*item);
    }
    reportUseToBetaTest(itemID);
    return true;
}

// Runs `then` before returning when no bought use awaits its save; otherwise after the last of
// them, in the order asked.
void whenUsesKept(const Callback<>& then) {
    if (keeping().unwritten <= 0) return then();
    keeping().waiting.push_back(then);
}

// Lists an ID once for each unit: three used units of an item give three entries.
std::vector<int> getUsedPurchasedList() {
    std::vector<int> used;
    for (const auto& [itemID, info] : state().Inventory) {
        if (info.usedPurchased > 0) used.insert(used.end(), static_cast<size_t>(info.usedPurchased), itemID);
    }
    return used;
}

// Stops at the report's limit and removes nothing, so calls with no purchase added or erased
// between them give the same ones. clearEscrow relies on that to erase what the report carried.
std::vector<msg::TokenProductPurchase> getPurchases() {
    std::vector<msg::TokenProductPurchase> purchases;
    for (const auto& [date, sku] : state().Purchases) {
        if (std::ssize(purchases) == MOST_PURCHASES_A_REPORT) break;
        msg::TokenProductPurchase& purchase = purchases.emplace_back();
        purchase.set_date(date);
        purchase.set_sku(sku);
    }
    return purchases;
}

// `sku` must belong to a known product, as the lookup's result is used unchecked.
void addPurchase(const std::string& sku, bool saveChanges) {
    removeBucks(InAppPurchase::getProductBySKU(sku)->tokenPrice());
    // The time is all that tells two purchases apart, here and at the server.
    int64_t& time = state().LastPurchaseTime;
    // Keeps the time rising even if the clock stands still or goes back: after 1000, a clock at
    // 990 gives 1001. `time` is a reference, so steps over taken keys are remembered too.
    time = std::max(now().milliseconds, time + 1);
    while (!state().Purchases.emplace(std::to_string(time), sku).second) ++time;
    if (saveChanges) save();
}

// Folds everything, answered or not, and zeroes the used counts. A report must therefore be built
// before this call, or it would list no used items.
void clearEscrow(bool clearFreeItems, bool keepPurchases) {
    State& player = state();
    // A balance below zero is folded as 0.
    player.PelmoBucks = std::max(getTokens(), 0);
    player.PelmoBucksEscrow = 0;
    for (auto& [itemID, info] : player.Inventory) clearEscrowItem(itemID, info, clearFreeItems);
    // Those that the report did not carry go with the next.
    if (!keepPurchases) erasePurchases(getPurchases());
    player.Lives = getLives();
    player.LivesEscrow = 0;
    // Makes snapshots taken earlier out of date, so that a late answer does not add the same
    // amounts again.
    ++escrow().EscrowFolds;
    save();
}

// Only reads. The caller keeps the result until the server answers and hands it to
// foldReportedEscrow.
ReportedEscrow getReportedEscrow() {
    const State& player = state();
    ReportedEscrow reported{
        .folds = escrow().EscrowFolds, .tokens = player.PelmoBucksEscrow, .lives = player.LivesEscrow};
    for (const auto& [itemID, info] : player.Inventory) {
        if (info.numEscrow != 0 || info.usedPurchased != 0)
            reported.items[itemID] = {info.numEscrow, info.usedPurchased};
    }
    return reported;
}

// Moves only the reported amounts, so what happened since stays in the escrow. If 30 tokens of
// spending were reported from a balance of 100 and 10 more were spent later, the balance becomes
// 70 and the escrow goes from -40 to -10.
void foldReportedEscrow(const ReportedEscrow& reported, const std::vector<msg::TokenProductPurchase>& purchases) {
    if (reported.folds == escrow().EscrowFolds) {
        State& player = state();
        player.PelmoBucks = std::max(sum(player.PelmoBucks, reported.tokens), 0);
        player.PelmoBucksEscrow = sum(player.PelmoBucksEscrow, -reported.tokens);
        for (const auto& [itemID, counts] : reported.items) {
            InventoryInfo& info = entry(itemID);
            const auto [escrow, used] = counts;
            // With 3 purchased, 2 in escrow and 2 used, of which 1 was reported, the counts become
            // 4, 0 and 1. The player has 3 left before and after.
            info.numPurchased = sum(info.numPurchased, sum(escrow, -used));
            info.numEscrow = sum(info.numEscrow, -escrow);
            info.usedPurchased = sum(info.usedPurchased, -used);
        }
        player.Lives = sum(player.Lives, reported.lives);
        player.LivesEscrow = sum(player.LivesEscrow, -reported.lives);
        // A second answer to the same escrow finds it confirmed.
        ++escrow().EscrowFolds;
    }
    // Done even when the fold was skipped, since purchases are matched by date and SKU and erasing
    // them twice does nothing more.
    erasePurchases(purchases);
    save();
}

void forgetPurchases(const std::vector<msg::TokenProductPurchase>& reported) {
    // Writes only when something was erased, so a repeated answer costs no save.
    if (erasePurchases(reported)) save();
}

} // namespace PlayerItems
