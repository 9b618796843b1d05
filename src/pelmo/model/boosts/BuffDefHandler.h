// The definitions of all buffs: the packaged ones, overwritten one by one with the server's.
#pragma once

#include <vector>

namespace msg {
class PerkBuff;
}

// A definition keeps its address for the life of the process; the server may replace its contents.
namespace BuffDefHandler {

inline constexpr int BUFF_MIN_ID = 10000;

// Each record replaces the definition of its id whole. Nothing is removed.
void setBuffs(const std::vector<msg::PerkBuff>& buffs);
// Null for none.
const msg::PerkBuff* getBuff(int id);
bool isBuff(int id);
std::vector<const msg::PerkBuff*> getBuffs();

} // namespace BuffDefHandler
