// The definitions of all buffs: the packaged ones, overwritten one by one with the server's.
#pragma once

#include <vector>

namespace msg {
class PerkBuff;
}

// A definition keeps its address for the life of the process; the server may replace its contents.
namespace BuffDefHandler {

inline constexpr int BUFF_MIN_ID = 10000;

// Each record replaces the definition of its id whole, unless it has no effect that the game knows. Nothing is
// removed.
void setBuffs(const std::vector<msg::PerkBuff>& buffs);
// Whether a definition changes the game in a way that its screens can tell: a kind and a place of play that the game
// knows, and for a kind with an amount, one that gives the player more than the hole gives without it (more cards, a
// factor above 1, a power-up that can ride a card). A record that says nothing of that kind is neither kept as a buff
// nor run as a perk, so no screen announces it.
bool hasEffect(const msg::PerkBuff& def);
// Null for none.
const msg::PerkBuff* getBuff(int id);
bool isBuff(int id);
std::vector<const msg::PerkBuff*> getBuffs();

} // namespace BuffDefHandler
