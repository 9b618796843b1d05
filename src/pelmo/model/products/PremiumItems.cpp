// The catalogue of what the game sells or gives.
#include "pelmo/model/products/PremiumItems.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "messages/JsonRecords.h"
#include "messages/ProductUse.h"
#include "messages/proto/settings.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/LoginHelper.h"

#include <algorithm>
#include <stdexcept>

namespace PremiumItems {
namespace {

using Item = msg::PremiumItem;

// Loads the packaged catalogue and answers questions about its items. Lookups and lists go through
// table(), so they see the records that setPremiumItems has put over the packaged ones. The lock,
// price and tutorial checks combine an entry with the player's progress and counters, the settings
// and the hole in play. Callers get pointers into the table, not copies.
struct Catalogue {
    Catalogue() {
        const auto json = GameAssets::readPackagedText("data/premium_items.json");
        // A missing file is an error at once, rather than a catalogue in which each item seems
        // locked and without price.
        if (!json) throw std::runtime_error("data/premium_items.json is not packaged");
        const auto packaged = msg::fromJson<msg::GetGameSettingsReply>(*json);
        for (const Item& item : packaged.premium_items()) items[item.item_id()] = item;
    }

    // Map nodes do not move when others are added, which keeps handed-out pointers valid. The
    // order by id also decides which entry findFirst returns.
    std::map<int, Item> items;
};

std::map<int, Item>& table() {
    return immortal<Catalogue>().items;
}

template <class Predicate>
ItemList findAll(Predicate matches) {
    ItemList found;
    for (const auto& [id, item] : table()) {
        if (matches(item)) found.push_back(&item);
    }
    return found;
}

template <class Predicate>
const Item* findFirst(Predicate matches) {
    // Of several matches, the one with the lowest id wins.
    const ItemList found = findAll(matches);
    return found.empty() ? nullptr : found.front();
}

bool isInCategories(int id, const GameSettings::TextList& categories) {
    const Item* item = getItem(id);
    // False for an unknown id; shouldShowItemTutorial relies on this.
    return item && std::ranges::find(categories, item->category()) != categories.end();
}

} // namespace

bool isPowerup(const Item& item) {
    return msg::isPowerupItem(item);
}

void setPremiumItems(const std::vector<Item>& items) {
    // Assigns into an existing entry or adds a new one. Items that the list does not name stay as
    // they were.
    for (const Item& item : items) table()[item.item_id()] = item;
}

const Item* getItem(int id) {
    const auto found = table().find(id);
    return found == table().end() ? nullptr : &found->second;
}

const Item* getItemByName(std::string_view name) {
    // Without has_name, an empty name would match an entry that has none.
    return findFirst([&](const Item& item) { return item.has_name() && item.name() == name; });
}

const Item* getItemBySKU(std::string_view sku) {
    // An empty SKU would otherwise match the first entry without one.
    if (sku.empty()) return nullptr;
    sku = msg::namesakeSku(sku);
    return findFirst([&](const Item& item) { return item.sku() == sku; });
}

ItemList getItemsByCategory(std::string_view category, bool unlockedOnly) {
    return findAll([&](const Item& item) {
        const int id = item.item_id();
        // The X-ray is left out even when the player holds one.
        if (item.category() != category || id == ITEMID_XRAY) return false;
        return !unlockedOnly || !isLocked(id) || PlayerItems::getInventoryItemCount(id) > 0;
    });
}

ItemList getPowerupsByCourse(const CourseDescriptor* course, bool unlockedOnly) {
    // Must come first, as back() on an empty list is undefined.
    if (!course || course->holes().empty()) return {};
    const int lastHole = course->holes().back()->id();
    return findAll([&](const Item& item) {
        // There is no lower bound, so power-ups from earlier courses are included.
        return isPowerup(item) && item.min_holeid() <= lastHole && !(unlockedOnly && isLocked(item.item_id()));
    });
}

const Item* getPowerupUnlockAtHole(int holeID) {
    return findFirst(
        [&](const Item& item) { return item.min_holeid() == holeID && isValidCategoryForTutorial(item.item_id()); });
}

std::string getName(int id) {
    const Item* item = getItem(id);
    // An item named "joker" is looked up as "ITEM_JOKER".
    return item ? L["ITEM_" + Text::asciiUpper(item->name())] : std::string();
}

std::string ImageClassMap(int id) {
    // Relies on the ids from 1004 to 1010 being consecutive; 1003, the X-ray, falls outside and
    // has no clip.
    const bool hasIcon = id == ITEMID_RUDORODA || (id >= ITEMID_DEFUSER && id <= ITEMID_BULLSEYE);
    return hasIcon ? "link_powerup" + std::to_string(id) : std::string();
}

int getPrice(int id, int useCount) {
    const Item* item = getItem(id);
    if (!item || item->price().empty()) return 0;
    // Prices may rise with use, and the last one holds from there on: with 10, 20 and 30, a
    // useCount of 1 gives 20 and one of 5 gives 30. The clamp needs the check for an empty list
    // above.
    return item->price(std::clamp(useCount, 0, item->price_size() - 1));
}

bool canBuy(int id, int useCount) {
    const Item* item = getItem(id);
    if (!item) return false;
    const int price = getPrice(id, useCount);
    switch (item->price_currency()) {
    case Item::PRICE_STORE_PRODUCT: return InAppPurchase::isAvailable() && LoginHelper::isLoggedIn();
    // A price of 0 means that none is set, so the item cannot be bought rather than being free.
    case Item::PRICE_TOKENS: return price > 0 && price <= PlayerItems::getTokens();
    case Item::PRICE_TEES: return price > 0 && price <= PlayerItems::getTees();
    default: return false;
    }
}

bool isLocked(int id) {
    const Item* item = getItem(id);
    return !item || !msg::isUnlockedAt(PlayerItems::getCurrentHoleID(), *item);
}

bool isLockedFromHole(int id, int holeID) {
    const Item* item = getItem(id);
    // With an unlock hole of 20, a player whose current hole is 20 can use the item in hole 20 but
    // not when replaying hole 12. From 21 on it works in both.
    return !item || (PlayerItems::getCurrentHoleID() <= item->min_holeid() && holeID != item->min_holeid());
}

bool isNextToUnlock(int id) {
    const std::optional<int> holeID = HoleInPlay::port().holeID();
    if (!holeID) return false;
    const bool greatShotCounts = GameSettings::GreatShotBonusType() == GameSettings::GREAT_SHOT_HELPER;
    const ItemList locked = findAll([&](const Item& item) {
        const bool counts = isPowerup(item) || (greatShotCounts && item.category() == CATEGORY_GREATSHOT);
        return counts && isLockedFromHole(item.item_id(), *holeID);
    });
    // Compares by unlock hole; on a tie the lower id wins, as the list goes by id. The check for
    // an empty list comes first because min needs an element.
    return !locked.empty() && std::ranges::min(locked, {}, &Item::min_holeid)->item_id() == id;
}

bool shouldShowItemTutorial(int itemID, int holeID, bool freeOnly) {
    const bool hasTutorial = freeOnly ? isValidFreeCategory(itemID) : isValidCategoryForTutorial(itemID);
    // getItem cannot give null here: hasTutorial is true just for an id with an entry. The hole
    // must be both the item's unlock hole and the player's current one, so a replay shows no
    // tutorial.
    return hasTutorial && getItem(itemID)->min_holeid() == holeID && holeID == PlayerItems::getCurrentHoleID();
}

bool isValidFreeCategory(int itemID) {
    return isInCategories(itemID, GameSettings::AvailableFreeItemCategories);
}

bool isValidCategoryForTutorial(int itemID) {
    return isInCategories(itemID, GameSettings::AvailableTutorialItemCategories);
}

bool isActive(const Item* item) {
    if (!item) return false;
    // A buff is asked for by name, a mega item by its purchase; other categories never count as
    // active.
    if (item->category() == CATEGORY_BUFF) return HoleInPlay::port().isPowerupBuffActive(item->name());
    return item->category() == CATEGORY_MEGA && HoleInPlay::port().hasMegaPurchase();
}

void unlockAllPowerups() {
    for (auto& [id, item] : table()) {
        // Changes the table in memory; a later record from setPremiumItems brings its own unlock
        // hole back.
        if (isPowerup(item)) item.set_min_holeid(1);
    }
}

} // namespace PremiumItems
