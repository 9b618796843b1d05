// The perks and buffs that are running, and what they add up to.
#include "pelmo/model/boosts/PerkBuffManager.h"

#include "base/Log.h"

double ActivePerkBuff::getValue() const {
    notYetBuilt("ActivePerkBuff::getValue");
    return -1;
}

void PerkBuffManager::updateActiveBuffs() {
    notYetBuilt("PerkBuffManager::updateActiveBuffs");
}

std::vector<Ref<ActivePerkBuff>> PerkBuffManager::getBestActivePerkBuffForType(int) {
    notYetBuilt("PerkBuffManager::getBestActivePerkBuffForType");
    return {};
}

PerkBuffValue PerkBuffManager::getPerkBuffValue(int) {
    notYetBuilt("PerkBuffManager::getPerkBuffValue");
    return {};
}

PerkBuffValue PerkBuffManager::getPerkBuffValueMax(int) {
    notYetBuilt("PerkBuffManager::getPerkBuffValueMax");
    return {};
}
