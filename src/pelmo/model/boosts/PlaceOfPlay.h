// Holds the restriction of a perk or buff against where the player is.
#pragma once

namespace msg {
class PerkBuff;
}

namespace PlaceOfPlay {

// On the map and in menus every restriction is met.
bool allows(const msg::PerkBuff& def);

} // namespace PlaceOfPlay
