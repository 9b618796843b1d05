// Which of the running perks and buffs count, and what their values come to.
#include "messages/proto/perks.pb.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/TournamentEvent.h"

#include <algorithm>

namespace PerkBuffManager {
namespace {

// The one rule of what counts: every stackable entry, and of the others only the best, the first met among equals.
// A non-stackable entry keeps its place when a better one takes it.
void addCounting(PerkBuffList& list, const Ref<ActivePerkBuff>& entry) {
    if (!entry->isStackable()) {
        const auto rival = std::ranges::find_if(list, [](const auto& other) { return !other->isStackable(); });
        if (rival != list.end()) {
            if (entry->isBetterThan(**rival)) *rival = entry;
            return;
        }
    }
    list.push_back(entry);
}

std::vector<double> valuesOf(const PerkBuffMap& buffs, int type) {
    std::vector<double> values;
    if (const auto found = buffs.find(type); found != buffs.end()) {
        for (const auto& entry : found->second)
            if (const msg::PerkBuff* def = entry->getDef()) values.push_back(def->value());
    }
    return values;
}

} // namespace

// Both walk the same entries in the same order, so that a snapshot taken at a hole's start and a type refreshed
// during it come to the same value.
PerkBuffList getBestActivePerkBuffForType(int type) {
    PerkBuffList counted;
    for (const PerkBuffList& entries : {getActiveBuffs(true), getActivePerks(true)}) {
        for (const auto& entry : entries) {
            if (entry->getType() == type) addCounting(counted, entry);
        }
    }
    return counted;
}

PerkBuffMap getBestActivePerksAndBuffsMap() {
    PerkBuffMap best;
    for (const PerkBuffList& entries : {getActiveBuffs(true), getActivePerks(true)}) {
        for (const auto& entry : entries) addCounting(best[entry->getType()], entry);
    }
    return best;
}

PerkBuffValue getPerkBuffValueBase(const PerkBuffMap* buffs, int type, double (*compare)(double, double)) {
    PerkBuffValue result;
    for (const double value : buffs ? valuesOf(*buffs, type) : valuesOf(getBestActivePerksAndBuffsMap(), type))
        result = {compare(result.value, value), true};
    return result;
}

PerkBuffValue getPerkBuffSum(const PerkBuffMap* buffs, int type) {
    return getPerkBuffValueBase(buffs, type, [](double sum, double value) { return sum + value; });
}

PerkBuffValue getPerkBuffValue(int type) {
    return getPerkBuffSum(nullptr, type);
}

PerkBuffValue getPerkBuffValueMax(int type) {
    return getPerkBuffValueBase(nullptr, type, [](double most, double value) { return std::max(most, value); });
}

double getPerkBuffFactor(const PerkBuffMap* buffs, int type) {
    if (!buffs) return 1;
    const std::vector<double> values = valuesOf(*buffs, type);
    return values.empty() ? 1 : values.front();
}

bool isDefLocked(const msg::PerkBuff* def) {
    return !def || (def->has_min_hole() && PlayerItems::getCurrentHoleID() <= def->min_hole());
}

bool isTournamentRestricted(const msg::PerkBuff* def) {
    if (!def || def->restriction() != msg::PerkBuff::TOURNAMENT_ONLY) return false;
    const Ref<TournamentEvent> event = TournamentEvent::getCurrentEvent();
    return !event || !event->canPlay();
}

Ref<ActivePerkBuff> getCurrentSimilarBuff(const msg::PerkBuff& buff) {
    if (auto same = getActivePerkBuffByID(buff.id())) return same;
    const PerkBuffList counted = getBestActivePerkBuffForType(buff.type());
    const auto other = std::ranges::find_if(counted, [](const auto& entry) { return !entry->isStackable(); });
    return other == counted.end() ? nullptr : *other;
}

} // namespace PerkBuffManager
