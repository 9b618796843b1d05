// Whether what a product holds is of use to a player at a stage of the map: the one rule by which the game's screens
// offer a product for tokens and the server sells it.
#pragma once

#include <limits>
#include <span>
#include <string_view>

namespace msg {

class PremiumItem;

// The hole at which the in-hole store opens, where power-ups are played, unless the game settings move it
// (`StoreUnlockHole`).
inline constexpr int STORE_OPENING_HOLE = 6;

// Where a player stands: the current hole of the map, and the holes at which the features that products serve open.
struct Stage {
    int hole = 1;
    int storeHole = STORE_OPENING_HOLE;
    // Where tickets are spent; never, without a tournament.
    int tournamentHole = std::numeric_limits<int>::max();
};

// The SKU of the premium item that a product sells when it lists no items of its own: the SKU up to its first
// underscore ("rudoroda_b" sells "rudoroda"), or the whole of one that begins with an underscore.
std::string_view namesakeSku(std::string_view productSku);

// Whether a player whose current hole is `hole` has come to the hole that unlocks the item.
bool isUnlockedAt(int hole, const PremiumItem& item);

// A power-up that is played from the in-hole store: not extra cards, tickets, bundles or perks.
bool isPowerupItem(const PremiumItem& item);

// Whether a player at that stage can use each of the premium items that a product holds (its own list, or else its
// namesake; tokens, lives and courses are none, and have no stage): an item from the hole that unlocks it on, a
// power-up once the store where it is played has opened too, and a ticket or the refill of tickets once the
// tournaments have.
bool isOfUse(const Stage& stage, std::span<const PremiumItem* const> items);

} // namespace msg
