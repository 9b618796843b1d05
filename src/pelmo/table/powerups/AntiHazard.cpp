// The power-up that clears every hazard off the tableau.
#include "pelmo/table/powerups/AntiHazard.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/TimeMan.h"

#include <set>

namespace {

// Seconds.
constexpr double REMOVAL_TIME = 1.2;

// Marks the cards with hazards or locks as targets, pulses them as a preview, and on use strips
// the hazards from the whole tableau in one pass. The pass gathers the sound for each kind of
// hazard it meets, plays those once it is over, and ends the power-up after the removal time.
std::string_view soundFor(HazardKind kind) {
    if (kind == Hazard::WATER) return SoundEffects::PowerupAntihazardWater;
    return kind == Hazard::SANDWEDGE ? SoundEffects::PowerupAntihazardSand : SoundEffects::PowerupAntihazardRough;
}

} // namespace

AntiHazard::AntiHazard()
    : PremiumPowerupBase(PremiumItems::ITEMID_ANTIHAZARD) {
    collectTargets([](const GameCard& card) { return card.hasHazard() || card.isLocked(); });
}

void AntiHazard::arm() {
    showPreview(make<PulseAnimation>(_objects, _disabledObjs));
    setClickMask();
}

void AntiHazard::onStockArrived() {
    if (available()) showDropdownDialog();
}

void AntiHazard::removeHazards() {
    std::set<std::string_view> sounds;
    for (const auto& card : board()->tableauCards()) {
        if (!card->hasHazard()) continue;
        // Read before the removal, while the card still carries its hazard. The set keeps one
        // entry per sound, so three water cards and one sand card give two sounds.
        sounds.insert(soundFor(card->HazardType));
        Hazard::removeHazard(card, true);
    }
    // With no hazard removed there is nothing to wait for, so the power-up ends at once.
    if (sounds.empty()) return finish();
    for (const auto sound : sounds) {
        // Water and sand have each sounded already, once for every card.
        SoundEffects::stopSoundsOf(sound);
        SoundEffects::play(sound);
    }
    TimeMan::callAfter({this, &AntiHazard::finish}, REMOVAL_TIME);
}
