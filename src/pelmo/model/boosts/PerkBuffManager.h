// The perks and buffs that are running, and what they add up to.
#pragma once

#include "pelmo/model/boosts/ActivePerkBuff.h"

#include <vector>

struct PerkBuffValue {
    double value = 0;
    bool active = false;
};

// A `type` is a msg::PerkBuff::PerkBuffType.
namespace PerkBuffManager {

// Rebuilds the running buffs from those that PlayerItems has on record.
void updateActiveBuffs();

// Those that apply now: all stackable ones, then the best of the others.
std::vector<Ref<ActivePerkBuff>> getBestActivePerkBuffForType(int type);
// The sum, and the largest, of their values.
PerkBuffValue getPerkBuffValue(int type);
PerkBuffValue getPerkBuffValueMax(int type);

} // namespace PerkBuffManager
