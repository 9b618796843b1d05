// Offers one bundle: its chest, its items, its saving or bonus, and its price.
#include "pelmo/screens/store/bundles/BundleDialog_v2.h"

#include "base/Text.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimTarget.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/clips/MovieClip.h"

namespace {

using Options = BundleDialog_v2::Options;

// Shows one bundle and carries its purchase through to the handing out of the items. open()
// updates the products and, where the price is missing, asks for that product before building the
// dialog; introduce() is the guarded way in for a new offer. A purchase pauses the bundle's items
// in the store, and its result unpauses them. After a success the offer is withdrawn, the items
// are dispensed, a bonus is awarded if there is one, and the dialog closes.
constexpr char LAYOUT[] = "link_dialog_bundleUpsell";

// A weak reference, so it does not keep a closed dialog alive.
WeakRef<BundleDialog_v2> current;
// Set by open() and held through the price lookup as well. Each way out of onProductsUpdated() has
// to lead to its being cleared, or later calls to open() would be ignored.
bool waitingForServer = false;

std::string titleOf(const std::string& sku) {
    const std::string key = "BUNDLE_" + BundleUtils::family(sku) + "_HEADER";
    const std::string own = L.has(key) ? L[key] : "";
    // A text that exists but is empty falls back to the default header in the same way as a
    // missing one.
    return own.empty() ? L["BUNDLE_DEFAULT_HEADER"] : own;
}

void build(const std::string& sku, const std::string& location, const Options& options) {
    waitingForServer = false;
    // Takes down the spinner from the price lookup; build() is also reached directly, when the
    // price was already there.
    RefreshingData::clear();
    const auto dialog = make<BundleDialog_v2>(sku, location, options);
    options.queue ? dialog->queue(options.onShow) : dialog->show(options.onShow);
}

void onProductsUpdated(const std::string& sku, const std::string& location, const Options& options) {
    if (!InAppPurchase::Initted()) {
        waitingForServer = false;
        // No dialog will come, so the callbacks run here in the order of a dialog that was shown,
        // bought nothing and closed. A caller waiting for one of them is not left hanging.
        options.onShow();
        options.onPurchaseComplete(false);
        options.onClose();
        MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]));
        return;
    }
    if (InAppPurchase::getProductBySKU(sku)->isPriceAvailable()) return build(sku, location, options);
    RefreshingData::show();
    // The dialog is built whatever the lookup brings; if there is still no price, its buy button
    // starts disabled.
    InAppPurchase::getProductBySkuWithCallback(
        sku, [sku, location, options](const Ref<InAppProduct>&) { build(sku, location, options); });
}

} // namespace

// ---- Opening

bool BundleDialog_v2::canIntroduce() {
    const std::string sku = PlayerItems::getBundleOfferSku();
    return PlayerItems::getBundleOfferTier() > -1 && !sku.empty() && LocalStorage::CanTriggerNewBundle() &&
           InAppPurchase::getProductBySKU(sku) != InAppPurchase::InvalidProduct();
}

bool BundleDialog_v2::introduce(const Options& options) {
    // The wait is tested here because open() would drop the call without a word, after the
    // permission had already been used up. False means that none of the callbacks will run.
    if (!canIntroduce() || waitingForServer) return false;
    // Cleared before open(), so canIntroduce() is false from here on and the same offer is not
    // introduced twice.
    LocalStorage::setCanTriggerNewBundle(false);
    open(PlayerItems::getBundleOfferSku(), LOCATION_MAP, options);
    return true;
}

void BundleDialog_v2::open(const std::string& sku, const std::string& triggerLocation, const Options& options) {
    if (std::exchange(waitingForServer, true)) return;
    // The products arrive later, so the callbacks are held in retained form and not by reference
    // to the caller's options.
    const Options held{options.onClose.retained(), options.onPurchaseComplete.retained(), options.onShow.retained(),
                       options.queue};
    InAppPurchase::updateStoreProducts(false,
                                       [sku, triggerLocation, held] { onProductsUpdated(sku, triggerLocation, held); });
}

Ref<BundleDialog_v2> BundleDialog_v2::dialog() {
    return current.lock();
}

BundleDialog_v2::BundleDialog_v2(std::string sku, std::string triggerLocation, const Options& options)
    : NewDialogBase(LAYOUT)
    , _sku(std::move(sku))
    , _triggerLocation(std::move(triggerLocation))
    , _product(InAppPurchase::getProductBySKU(_sku))
    , _products(BundleUtils::initProducts(_product.get()))
    , _onPurchaseComplete(options.onPurchaseComplete.retained()) {
    current = this;
    setName("bundleOffer");
    setOnCloseFunction(options.onClose);
    setDialogTitle(titleOf(_sku));
    _hudState = make<HUDState>(this, BundleUtils::quantityOf(_products, PremiumItems::ITEMID_LIFE) > 0, false);
    _hudState->setAllowUpdates(false);
}

BundleDialog_v2::~BundleDialog_v2() = default;

void BundleDialog_v2::close(const Callback<>& onClose) {
    // A repeated call runs its callback at once and leaves the closing under way alone.
    if (isClosing()) return onClose();
    // Another dialog may have become the current one since; its reference must not be dropped.
    if (dialog().get() == this) current.reset();
    // Ends the listening for loaded products, so that updatePrices() does not rebuild the button
    // of a closing dialog.
    _prices.reset();
    setInteractive(false);
    NewDialogBase::close(onClose);
}

// ---- Building

void BundleDialog_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    NewDialogModList mods;
    placeContents(mods);
    const msg::PerkBuff* bonus = BundleUtils::instantBonus(*_product);
    // The badge and the description exclude each other: a bundle with an instant bonus shows the
    // badge, and any other shows its value tag.
    if (bonus) {
        BundleUtils::showBonus(mods.hideElement("inst_bundleDescr"), *bonus);
    } else {
        mods.hideElement("inst_bonus")
            .setText("inst_bundleDescr.inst_bundle_text",
                     BundleUtils::valueTag(Text::asciiUpper(_sku), *_product, _products));
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods.hideElement("inst_button"));
    if (bonus) addBonusTarget(bonus->id());
    addBuyButton();
    // Added after the buy button, because updatePrices() removes the existing button and would
    // find none.
    _prices =
        TolvanePelmo::Singleton().addEventListener(GameEvents::PRODUCTS_LOADED, {this, &BundleDialog_v2::updatePrices});
}

void BundleDialog_v2::placeContents(NewDialogModList& mods) {
    const auto chest = createClip("link_bundleChest");
    BundleUtils::setupBundle(*chest, _products);
    const auto lines = createClip("link_bundle_upsell_items");
    // The height of the bounds clip is the limit for the lines, which are scaled down if they
    // exceed it. An instant bonus adds a last line of its own.
    BundleUtils::writeLines(*lines->clip("inst_bundleItemGroup"), _products, lines->part("inst_txt_bounds")->height(),
                            BundleUtils::instantBonus(*_product));

    for (const auto& [spot, clip] : {std::pair{"inst_bundleImage", chest}, {"inst_lineItems", lines}}) {
        clip->setScale(getElementScale(spot).x);
        clip->setRotation(getElementRotation(spot));
        mods.setReplacementMC(spot, clip);
    }
}

void BundleDialog_v2::addBonusTarget(int buffID) {
    const Rect box = getElementBounds("inst_bonus.inst_tapArea");
    const auto target = addChild(make<GlimTarget>(box.width, box.height));
    target->setName("bonus");
    // The tap area's box is measured from the badge: with the badge at (400, 300) and the box
    // starting at (-20, -10), the target stands at (380, 290).
    target->setPosition(getElementPosition("inst_bonus") + box.topLeft());
    const auto explain = [this, buffID] {
        if (!isClosing() && !_purchasing) BoostScreens::port().showItemInfo(buffID);
    };
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN, {this, explain}));
}

void BundleDialog_v2::addBuyButton() {
    _buyButton =
        prepareAndInstallStretchableButton("inst_button", {this, &BundleDialog_v2::buyItem}, _product->shownPrice());
    if (!_product->isPriceAvailable()) _buyButton->disable();
}

void BundleDialog_v2::updatePrices() {
    // The product is fetched again before the button is remade, so both the price text and the
    // disabled state come from the newly loaded data.
    _product = InAppPurchase::getProductBySKU(_sku);
    _buyButton->cleanup();
    _buyButton->removeFromParent();
    addBuyButton();
}

// ---- Buying

void BundleDialog_v2::buyItem() {
    // _purchasing is tested besides interactive() because it holds from the tap until the result
    // has been handled, including for a button that updatePrices() puts in meanwhile.
    if (isClosing() || !interactive() || _purchasing) return;
    _purchasing = true;
    setInteractive(false);
    BundleUtils::setPauseStoreItems(_products, true);
    InAppPurchase::buyProduct(_sku, Callback<bool>{this, &BundleDialog_v2::onPurchaseComplete}.retained());
}

void BundleDialog_v2::onPurchaseComplete(bool success) {
    // Matches the pause in buyItem() and comes first, so the store's items are released whatever
    // the result.
    BundleUtils::setPauseStoreItems(_products, false);
    if (success)
        BundleUtils::withdrawOffer({this, &BundleDialog_v2::dispensePowerups});
    else if (!isClosing())
        setInteractive(true);
    BundleUtils::logPurchase(_sku, _triggerLocation, success);
    _onPurchaseComplete(success);
    // Cleared last, so the log and the caller's callback run while a new purchase is still
    // refused.
    _purchasing = false;
}

void BundleDialog_v2::dispensePowerups() {
    BundleUtils::dispense(_products, {this, &BundleDialog_v2::onDispensed});
}

void BundleDialog_v2::onDispensed() {
    // Awarded after the items have been dispensed; a bundle without an instant bonus goes straight
    // to closing.
    if (const msg::PerkBuff* bonus = BundleUtils::instantBonus(*_product)) PerkBuffManager::awardBuff(bonus->id());
    close();
}
