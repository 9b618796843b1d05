// The names of the in-hole items, and those of them that are active in the hole in play.
#include "pelmo/table/powerups/Buffs.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Wallet.h"
#include "zeph/Util.h"

namespace Buffs {
namespace {

using namespace PremiumItems;

// Holds the active items in a single list that lives as long as the program, reached through
// active(). The catalogue functions only filter PremiumItems by category or course and leave that
// list alone; the others read or change it. It stores pointers to catalogue items, so removal
// needs the same pointer that was added, whereas isActive goes by name. Nothing here empties the
// list between holes except a call to reset.
struct State {
    ItemList active;
};

ItemList& active() {
    return immortal<State>().active;
}

ItemList greatShots(bool unlockedOnly) {
    if (GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_HELPER) return {};
    return getItemsByCategory(CATEGORY_GREATSHOT, unlockedOnly);
}

} // namespace

ItemList getAllPowerupsForCourse(const CourseDescriptor* course, bool unlockedOnly) {
    return getPowerupsByCourse(course, unlockedOnly);
}

ItemList getAllBuffs() {
    return getItemsByCategory(CATEGORY_BUFF);
}

ItemList getAvailableBuffs() {
    return getItemsByCategory(CATEGORY_BUFF, true);
}

ItemList getAllPremiumBuffs() {
    return getItemsByCategory(CATEGORY_BUFFPREMIUM);
}

ItemList getAvailablePremiumBuffs() {
    return getItemsByCategory(CATEGORY_BUFFPREMIUM, true);
}

ItemList getAllMegas() {
    return getItemsByCategory(CATEGORY_MEGA);
}

ItemList getAvailableMegas() {
    return getItemsByCategory(CATEGORY_MEGA, true);
}

ItemList getAllGreatshots() {
    return greatShots(false);
}

ItemList getAvailableGreatShots() {
    return greatShots(true);
}

bool isActive(std::string_view name) {
    return std::ranges::any_of(active(), [&](const msg::PremiumItem* item) { return item->name() == name; });
}

const ItemList& getActiveBuffs() {
    return active();
}

std::vector<std::string> getActiveBuffNames() {
    if (active().empty()) return {"no"};
    std::vector<std::string> names;
    for (const msg::PremiumItem* item : active()) {
        // Falls back from the name to the sku and then to a fixed word, so an item is never
        // reported as a blank.
        names.push_back(!item->name().empty() ? item->name() : !item->sku().empty() ? item->sku() : "unknown");
    }
    return names;
}

bool addActiveBuff(const msg::PremiumItem* item) {
    // A null item is refused and reported as false; a repeated one is added again.
    if (item) active().push_back(item);
    return item != nullptr;
}

bool removeActiveBuff(const msg::PremiumItem* item) {
    return Util::arrayRemove(active(), item) >= 0;
}

bool buy(int itemID, double discount) {
    if (!canBuy(itemID)) return false;
    addActiveBuff(getItem(itemID));
    const int price = getPrice(itemID);
    // The discount is rounded to whole tokens before it is taken off. A price of 15 at 0.25 gives
    // 3.75, rounded to 4, so 11 are paid.
    PlayerItems::removeBucks(price - roundToInt(price * discount));
    PlayerItems::addItemToInventory(itemID);
    return true;
}

void reset() {
    active().clear();
}

} // namespace Buffs
