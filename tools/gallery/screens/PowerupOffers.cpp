// The pop-ups that sell a power-up, or introduce one.
#include "gallery/Screen.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/offers/NewItemDialog.h"
#include "pelmo/table/offers/Plus5CardsDialog_v2.h"

namespace {

// The offer is made for one item, whose id decides what is sold.
const Screen offer("powerups-offer",
                   [] { make<StoreInHoleBottomDialogFullscreen_v2>(PremiumItems::ITEMID_MEGA)->show(); });
// Unlike its neighbours, this dialog is made and shown by its own static function.
const Screen extraCards("powerups-plus5", [] { Plus5CardsDialog_v2::showOffer(); });
const Screen tutorial("powerups-tutorial", [] { make<NewItemDialog>(PremiumItems::ITEMID_FLIPSIDE)->show(); });

} // namespace
