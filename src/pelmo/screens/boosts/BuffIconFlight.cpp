// The flight of a won buff's icon to where the buff can be found again.
#include "pelmo/screens/boosts/BuffIconFlight.h"

#include "glimmet/GlimStage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using PremiumItems::ITEMID_PERKBUFF;

// The icon is moved from its dialog to the default layer, a target is chosen, and a curved flight
// runs alongside a shorter shrink and spin. The store is looked up once at the start and handed to
// both the choice of target and the landing, so the entry that bounces belongs to the store the
// icon flew to, even if the round has ended meanwhile.
constexpr double FLIGHT_SECONDS = 0.4;
constexpr double SPIN_SECONDS = 0.3;
constexpr double LANDING_SCALE = 0.35;
constexpr Point ROW_WITHOUT_BAR{AppBase::ScreenWidth - 200, 0};
constexpr Point FOOTER_WITHOUT_BAR{AppBase::ScreenWidth / 2.0 + 100, AppBase::ScreenHeight};

// Null between rounds, after the game and without a board, which sends the icon to the footer
// instead.
Ref<StoreInHoleBase> storeInPlay() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    return board && !board->BetweenRounds && !board->GameOver ? board->Store : nullptr;
}

// A store takes precedence, and the caller passes one only for a buff that was not activated. The
// fixed points stand in when there is no top bar to ask.
Point destination(const GlimElement& layer, bool activated, const Ref<StoreInHoleBase>& store) {
    if (store) return layer.globalToLocal(store->getPolePosition());
    if (!NotificationStrip::exists()) return activated ? ROW_WITHOUT_BAR : FOOTER_WITHOUT_BAR;
    const auto& strip = NotificationStrip::instance();
    return activated ? layer.globalToLocal(strip->getPerksBuffsHUDPos()) : strip->icons().getPerksBuffsIconPos();
}

void announceArrival(bool activated, const Ref<StoreInHoleBase>& store) {
    if (NotificationStrip::exists()) {
        const auto& strip = NotificationStrip::instance();
        strip->icons().updatePerksBuffsIcon();
        activated ? strip->updatePerkBuffUI(true) : strip->icons().annoyUserPerksBuffs(1);
    }
    // The entry is looked up again on landing, as it may have left the store during the flight.
    if (const auto entry = store ? store->getStoreItem(ITEMID_PERKBUFF) : nullptr) entry->bounceItem();
}

} // namespace

void flyBuffIcon(const Ref<GlimElement>& icon, bool activated, const Callback<>& onArrival) {
    const auto& layer = GlimStage::current()->getDefaultUILayer();
    // Measured before the icon changes parents; afterwards its old place on the screen could no
    // longer be worked out.
    const Point start = layer->globalToLocal(icon->localToGlobal());
    layer->addChild(icon);
    icon->setPosition(start);

    const auto store = activated ? nullptr : storeInPlay();
    if (store) {
        // The entry must be there before it can be shown and bounced, so a store without one gets
        // it at the front.
        if (!store->getStoreItem(ITEMID_PERKBUFF)) store->addItemToStoreAt(ITEMID_PERKBUFF, 0);
        store->showPowerup(ITEMID_PERKBUFF);
    }
    const Point end = destination(*layer, activated, store);
    // Holds the icon and the store until the landing. The caller hears last, when the icon is gone
    // and the bar or store is up to date.
    const auto land = [icon, activated, store, arrived = onArrival.retained()] {
        icon->removeFromParent();
        announceArrival(activated, store);
        arrived();
    };
    // Leaves level and arrives vertically: from (100, 100) to (500, 300) the control points are
    // (300, 100) and (500, 200).
    make<BezierTranslate>(icon, start, Point{(start.x + end.x) / 2, start.y}, Point{end.x, (start.y + end.y) / 2}, end,
                          FLIGHT_SECONDS, GenericEaser::ACCEL, land);
    GenericEaser::scaleTo(icon, LANDING_SCALE, LANDING_SCALE, SPIN_SECONDS, GenericEaser::ACCEL)
        ->addProp("rotation", icon->rotation(), end.x < start.x ? -360 : 360);
}
