// The power-up that launches the gopher's rampage.
#include "pelmo/table/powerups/Mega.h"

#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"

// Shows the rampage as a preview while armed, then launches it on use or sends it away on stop().
// On use the store's current power-up is reset at once, while this object finishes only when the
// mega completes.
Mega::Mega()
    : PremiumPowerupBase(PremiumItems::ITEMID_MEGA) {}

void Mega::arm() {
    showPreview(make<BuzzAnimation>(board()->tableauCards()));
    MegaPowerup::preview(MegaPowerup::TYPE_GOPHER_RAMPAGE, 1);
    setClickMask();
}

void Mega::usePowerup(const Ref<GameCard>&) {
    endPreview();
    MegaPowerup::endPreview(true, {this, &Mega::finish});
    // The player plays on beside the gopher.
    if (store()) store()->resetCurrentPowerup();
}

void Mega::stop(const Callback<>& onHideComplete) {
    // The mega's completion and the hide() below may both reach the hand-back. onPrevisHide()
    // carries it out once, and onHideComplete still runs from this hide().
    MegaPowerup::endPreview(false, {this, &Mega::finish});
    hide(onHideComplete);
}
