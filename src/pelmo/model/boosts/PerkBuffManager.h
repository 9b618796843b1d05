// The perks and buffs that are in force.
#pragma once

struct PerkBuffValue {
    double value = 0;
    bool active = false;
};

// A type is one of msg::PerkBuff::PerkBuffType.
namespace PerkBuffManager {

// The sum, and the largest, of the values of that type.
PerkBuffValue getPerkBuffValue(int type);
PerkBuffValue getPerkBuffValueMax(int type);

} // namespace PerkBuffManager
