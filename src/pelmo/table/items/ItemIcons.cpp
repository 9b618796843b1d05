// The pictures in which items are handed over, and the places that they fly to.
#include "pelmo/table/items/ItemIcons.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/products/PremiumItems.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"

namespace ItemIcons {

Ref<GlimTexture> draw(const std::string& className, double scale) {
    const auto clip = clips::Library::create(className, 1);
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    return GlimUtils::displayObjectToTexture(clip);
}

std::optional<Point> counterPosition(int itemID) {
    switch (itemID) {
    case PremiumItems::ITEMID_LIFE: return TopBar::port().getLivesIconsPos();
    case PremiumItems::ITEMID_TOKENS: return TopBar::port().getTokensIconPos();
    case PremiumItems::ITEMID_STAR: return TopBar::port().getStarsIconPos();
    default: return std::nullopt;
    }
}

} // namespace ItemIcons
