// The perks and buffs that are in force.
#include "pelmo/model/boosts/PerkBuffManager.h"

#include "base/Log.h"

PerkBuffValue PerkBuffManager::getPerkBuffValue(int) {
    notYetBuilt("PerkBuffManager::getPerkBuffValue");
    return {};
}

PerkBuffValue PerkBuffManager::getPerkBuffValueMax(int) {
    notYetBuilt("PerkBuffManager::getPerkBuffValueMax");
    return {};
}
