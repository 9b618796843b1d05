// The icons of the perks and buffs that apply now.
#include "pelmo/topbar/PerkBuffRow.h"

#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/model/boosts/ActivePerkBuff.h"
#include "pelmo/model/boosts/PerkBuffManager.h"

namespace {

// Rebuilds a row of tappable icons from the active perks and buffs, keyed by entry id. Icons still
// wanted move from the old map to the new one, and whatever the old map has left at the end leaves
// the row.
constexpr double ICON_SCALE = 0.8;
constexpr double ICON_Y = 3;
constexpr double ICON_GAP = 5;

// Empty for a kind that has no picture.
Ref<GlimImage> makeIcon(const ActivePerkBuff& entry) {
    const auto texture = Textures::getPerkBuffIconTexture(entry.getType());
    if (!texture) return {};
    const auto icon = make<GlimImage>(texture);
    icon->setScale(ICON_SCALE);
    // Captures the id by value, so a later tap does not need the entry itself.
    icon->keep(icon->addEventListener(MouseEvent::MOUSE_DOWN,
                                      [id = entry.getID()] { BoostScreens::port().showItemInfo(id); }));
    return icon;
}

} // namespace

void PerkBuffRow::rebuild() {
    auto old = std::exchange(_activePerksBuffs, {});
    double x = 0;
    for (const auto& [kind, entries] : PerkBuffManager::getBestActivePerksAndBuffsMap()) {
        for (const auto& entry : entries) {
            const int id = entry->getID();
            // Leaves the inner loop only; with the row full, each later kind stops here at its
            // first entry.
            if (_activePerksBuffs.size() == MAX_PERK_BUFF_TILES) break;
            if (!entry->isActive() || _activePerksBuffs.contains(id)) continue;
            const auto kept = old.extract(id);
            const auto icon = kept ? kept.mapped() : makeIcon(*entry);
            if (!icon) continue;
            if (!icon->parent()) addChild(icon);
            _activePerksBuffs[id] = icon;
            icon->setPosition(x, ICON_Y);
            // An icon 50 wide takes 50 * 0.8 + 5 = 45, so the next one stands at -45.
            x -= icon->texture()->width() * ICON_SCALE + ICON_GAP;
        }
    }
    for (const auto& [id, icon] : old) removeChild(icon);
}
