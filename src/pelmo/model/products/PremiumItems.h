// The catalogue of what the game sells or gives: power-ups, bundles, buff packs and tickets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CourseDescriptor;

namespace msg {
class PremiumItem;
}

// An entry keeps its address for the life of the process; the server may replace its contents. Lists go by item id.
// Reading an entry takes messages/proto/store.pb.h.
namespace PremiumItems {

// These four stand for counters in prizes and products, and have no entry.
inline constexpr int ITEMID_LIFE = 0;
inline constexpr int ITEMID_TOKENS = 1;
inline constexpr int ITEMID_STAR = 2;
inline constexpr int ITEMID_STICKEM_PACK = 3;

inline constexpr int ITEMID_RANDOM_ITEM = 4;
inline constexpr int ITEMID_PLUS5 = 1001;
inline constexpr int ITEMID_RUDORODA = 1002;
inline constexpr int ITEMID_XRAY = 1003;
inline constexpr int ITEMID_DEFUSER = 1004;
inline constexpr int ITEMID_SHUFFLE = 1005;
inline constexpr int ITEMID_ANTIHAZARD = 1006;
inline constexpr int ITEMID_FLIPSIDE = 1007;
inline constexpr int ITEMID_MEGA = 1008;
inline constexpr int ITEMID_JOKER = 1009;
inline constexpr int ITEMID_BULLSEYE = 1010;
inline constexpr int ITEMID_GREATSHOT = 1011;
inline constexpr int ITEMID_NEWPLAYER = 1012;
inline constexpr int ITEMID_STOREBUNDLE = 1013;
inline constexpr int ITEMID_PERKBUFF = 1014;
inline constexpr int ITEMID_TICKETSREFILL = 1015;
inline constexpr int ITEMID_TICKET = 1016;

// The first three are the power-ups.
inline constexpr const char* CATEGORY_MEGA = "mega";
inline constexpr const char* CATEGORY_BUFF = "buff";
inline constexpr const char* CATEGORY_BUFFPREMIUM = "buffpremium";
inline constexpr const char* CATEGORY_GAME = "game";
inline constexpr const char* CATEGORY_GREATSHOT = "greatshot";
inline constexpr const char* CATEGORY_BUNDLE = "bundle";
inline constexpr const char* CATEGORY_PERKBUFF = "perkbuff";
inline constexpr const char* CATEGORY_TICKETSREFILL = "ticketsrefill";
inline constexpr const char* CATEGORY_TICKET = "ticket";
inline constexpr const char* CATEGORY_RANDOMITEM = "randomitem";

using ItemList = std::vector<const msg::PremiumItem*>;

// Each record replaces the entry of its id whole.
void setPremiumItems(const std::vector<msg::PremiumItem>& items);

// ---- Finding entries; null for none

const msg::PremiumItem* getItem(int id);
const msg::PremiumItem* getItemByName(std::string_view name);
// A pack-size suffix is ignored: "rudoroda_b" is the mulligan.
const msg::PremiumItem* getItemBySKU(std::string_view sku);
// `unlockedOnly` also lets through locked items that the player holds.
ItemList getItemsByCategory(std::string_view category, bool unlockedOnly = false);
// Those that unlock by the course's last hole.
ItemList getPowerupsByCourse(const CourseDescriptor* course, bool unlockedOnly = false);
// The one that the hole introduces.
const msg::PremiumItem* getPowerupUnlockAtHole(int holeID);

// ---- About one item. An id without entry has no name and no price, and is locked.

// As the player reads it.
std::string getName(int id);
// A power-up that the stores sell, alone or in packs: not extra cards, tickets, bundles or perks.
bool isPowerup(const msg::PremiumItem& item);
// The clip of a power-up's icon; empty for other items.
std::string ImageClassMap(int id);
int getPrice(int id, int useCount = 0);
bool canBuy(int id, int useCount = 0);

// For menus and lists.
bool isLocked(int id);
// For playing that hole: until the player is past the item's unlock hole, it works there alone.
bool isLockedFromHole(int id, int holeID);
// Of the power-ups that are locked for the hole in play.
bool isNextToUnlock(int id);
bool shouldShowItemTutorial(int itemID, int holeID, bool freeOnly = false);
bool isValidFreeCategory(int itemID);
bool isValidCategoryForTutorial(int itemID);
// Whether the power-up is running in the hole in play.
bool isActive(const msg::PremiumItem* item);

// For developers.
void unlockAllPowerups();

} // namespace PremiumItems
