// The strip under the token store's packs that sells the bundle on offer.
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimTarget.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/store/bundles/BundleDialog_v2.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"

namespace {

// Draws a strip for the bundle on offer and carries its purchase through to the handing out of its
// contents. The strip is set up once, while its buy button is made anew whenever prices change. A
// tap locks the store and pauses the bundle's items; the outcome resumes them, and then either
// unlocks the store or withdraws the offer, dispenses the contents and closes. _specialBundleIAP
// ties these steps together and stays empty when there is no strip.
constexpr char MODULE[] = "link_bundle_upsell_mini";

} // namespace

void GetTokensDialog_v2::initSpecialBundle() {
    const Ref<InAppProduct> bundle = specialBundleFor(_request);
    if (!bundle) return;
    const BundleUtils::Contents contents = BundleUtils::initProducts(bundle.get());
    // Comes before the check for a slot, because the lives counter is wanted wherever the bundle
    // is sold, in a slot or in the strip.
    if (BundleUtils::quantityOf(contents, PremiumItems::ITEMID_LIFE) > 0) _hudState->setLives(true);
    // Leaves _specialBundleIAP empty, which makes updateSpecialBundlePrice() do nothing.
    if (_shelf.holds(bundle)) return;

    _specialBundleIAP = bundle;
    const auto clip = createClip(MODULE);
    readComponentPositions(clip, "inst_bundle");
    BundleUtils::setupBundle(*clip->clip("inst_bundleImage"), contents);
    BundleUtils::writeLines(*clip->clip("inst_bundleItemGroup"), contents);

    NewDialogModList mods;
    const msg::PerkBuff* bonus = BundleUtils::instantBonus(*bundle);
    mods.setText("inst_bundle_text", BundleUtils::valueTag(BundleUtils::family(bundle->SKU), *bundle, contents));
    // A mere placeholder: updateSpecialBundlePrice() adds the working button at its position.
    mods.hideElement("inst_buyButton");
    if (bonus)
        BundleUtils::showBonus(mods, *bonus);
    else
        mods.hideElement("inst_bonus");
    _specialBundleContainer = installComponent(prepareComponentFromMovieClip(clip, 1, nullptr, mods));
    _specialBundleContainer->setName("specialBundle");
    _specialBundleContainer->setPosition(getElementPosition("inst_bundle"));
    if (!bonus) return;

    // As with the slots' badges, the tap area is measured from the bonus element, so its corner is
    // added to that element's position.
    const Rect box = getElementBounds("inst_bundle.inst_bonus.inst_tapArea");
    const auto target = _specialBundleContainer->addChild(make<GlimTarget>(box.width, box.height));
    target->setName("bonus_special");
    target->setPosition(getElementPosition("inst_bundle.inst_bonus") + box.topLeft());
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN, {this, [this] { showBonusInfo(*_specialBundleIAP); }}));
}

// A bundle can cost tokens or money. A token price of 1200 is shown as a number with the token
// icon; a price of 0 means money, and the store's price text is shown without it.
void GetTokensDialog_v2::updateSpecialBundlePrice() {
    if (!_specialBundleIAP) return;
    if (_specialBundleBuyButton) _specialBundleBuyButton->removeFromParent();
    const int tokens = _specialBundleIAP->tokenPrice();
    _specialBundleBuyButton = _specialBundleContainer->addChild(prepareStretchableButton(
        "inst_bundle.inst_buyButton", {this, &GetTokensDialog_v2::onClickBuySpecialBundle},
        tokens > 0 ? Util::numberFormat(tokens) : _specialBundleIAP->shownPrice(), {.showTokenIcon = tokens > 0}));
    _specialBundleBuyButton->setName("buySpecialBundle");
}

void GetTokensDialog_v2::onClickBuySpecialBundle() {
    if (busy()) return;
    setLocked(true);
    // Paused before the purchase starts and resumed first thing in the completion, with the same
    // contents both times.
    BundleUtils::setPauseStoreItems(BundleUtils::initProducts(_specialBundleIAP.get()), true);
    // Retained, so that the outcome still arrives if this store has been closed meanwhile;
    // otherwise the items would stay paused.
    InAppPurchase::buyProduct(_specialBundleIAP->SKU,
                              Callback<bool>{this, &GetTokensDialog_v2::onSpecialBundlePurchaseComplete}.retained());
}

// With too few tokens for the bundle, another token store has taken this one's place by now.
void GetTokensDialog_v2::onSpecialBundlePurchaseComplete(bool success) {
    BundleUtils::setPauseStoreItems(BundleUtils::initProducts(_specialBundleIAP.get()), false);
    if (success)
        BundleUtils::withdrawOffer({this, &GetTokensDialog_v2::dispenseSpecialBundlePowerups});
    else if (!isClosing())
        setLocked(false);
    BundleUtils::logPurchase(_specialBundleIAP->SKU, BundleDialog_v2::LOCATION_STORE, success);
    // Once the store is closing, the request may have been emptied by cleanup(), so the opener is
    // not told from here.
    if (!isClosing()) _request.onTokenPurchaseComplete(success);
}

void GetTokensDialog_v2::dispenseSpecialBundlePowerups() {
    // Withdrawing the offer may take a while, and the store may have closed by the time it is
    // done.
    if (isClosing()) return;
    const auto finish = [this] {
        // Has to precede close(), which awards the remembered buff; _itemPurchaseMade is false on
        // this path, so nothing holds the award back.
        rememberBonus(*_specialBundleIAP);
        close();
    };
    BundleUtils::dispense(BundleUtils::initProducts(_specialBundleIAP.get()), {this, finish});
}
