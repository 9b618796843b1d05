// The names of the in-hole items, and those of them that are active in the hole in play.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/products/PremiumItems.h"

#include <string>
#include <string_view>
#include <vector>

class GlimImage;

namespace Buffs {

// Names in the catalogue.
inline constexpr const char* MEGAS = "megas";
inline constexpr const char* FATDECK = "fatdeck";
inline constexpr const char* SUPERSIZE = "supersize";
inline constexpr const char* RUDORODA = "rudoroda";
inline constexpr const char* GOPHERSWILD = "joker";
inline constexpr const char* XRAYVISION = "xray";
inline constexpr const char* SAFETYNET = "safetynet";
inline constexpr const char* SUPERFLAWLESS = "superflawless";
inline constexpr const char* ANTIHAZARD = "antihazard";
inline constexpr const char* DEFUSER = "defuser";
inline constexpr const char* FLIPSIDE = "flipside";
inline constexpr const char* SHUFFLE = "shuffle";
inline constexpr const char* BULLSEYE = "bullseye";
inline constexpr const char* GREATSHOT = "greatshot";

inline int SAFETY_NETS = 1;
inline int FATDECK_CARDS = 5;
inline int SUPERSIZE_CARDS = 3;

using PremiumItems::ItemList;

// ---- The catalogue. The available items are those that are unlocked or held.

ItemList getAllPowerupsForCourse(const CourseDescriptor* course, bool unlockedOnly = false);
ItemList getAllBuffs();
ItemList getAvailableBuffs();
ItemList getAllPremiumBuffs();
ItemList getAvailablePremiumBuffs();
ItemList getAllMegas();
ItemList getAvailableMegas();
// Empty unless great shots are what a super streak pays.
ItemList getAllGreatshots();
ItemList getAvailableGreatShots();

// ---- The active list, which may hold an item more than once

bool isActive(std::string_view name);
const ItemList& getActiveBuffs();
// For analytics: "no" stands for the empty list.
std::vector<std::string> getActiveBuffNames();
bool addActiveBuff(const msg::PremiumItem* item);
bool removeActiveBuff(const msg::PremiumItem* item);
// Pays in tokens, and makes the item active. The discount is a fraction of the price.
bool buy(int itemID, double discount = 0);
void reset();

// ---- Extra cards for the draw pile (BonusCardIntro.cpp)

using CardBacks = std::vector<Ref<GlimImage>>;

// Shows a stack of backs, and sends them to the pile; each adds a card as it arrives.
void addBonusCardsToDrawPile(int howmany, const Callback<>& onComplete = {});
// The same in two stages: the backs stay where they are until endAddBonusCardIntro.
CardBacks startAddBonusCardIntro(double x, double y, int howmany, const Callback<>& onComplete = {});
CardBacks startFatDeckIntro();
CardBacks startSuperSizeDeckIntro(bool shift = false);
void endAddBonusCardIntro(const CardBacks& cardbacks, const Callback<>& onComplete = {});

} // namespace Buffs
