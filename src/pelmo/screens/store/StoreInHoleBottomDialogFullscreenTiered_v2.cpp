// The pop-up over a hole that sells a power-up for tokens, in three pack sizes.
#include "pelmo/screens/store/StoreInHoleBottomDialogFullscreenTiered_v2.h"

#include "base/Text.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/items/DispensePowerupCards.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace {

using TieredOffer = StoreInHoleBottomDialogFullscreenTiered_v2;

// Sells one power-up for tokens in up to three pack tiles, each with its own buy button. open()
// refreshes the product list first and then builds the dialog, whose constructor settles the list
// of SKU endings that the tiles, prices and purchases share by index. A tap on a pack locks the
// dialog and pauses the power-up's entry in the board's store; the result unpauses it and either
// unlocks the dialog or sends the cards and closes. A tap on a bundle tile closes the dialog and
// opens the board store's bundle entry instead.
constexpr char LAYOUT[] = "link_dialog_store_segmented";
constexpr Point DECK_ABOVE_BUTTON{0, -150};
constexpr double DECK_START_SCALE = 0.3;
constexpr double CLOSE_DELAY = 0.2;
// Counted from the call to close(), not from the end of the closing.
constexpr double PANEL_DELAY = 1.2;

bool waitingForServer = false;

// Null when there is no board, when its game is over or when the board has no store, so callers
// test the result before using it.
Ref<StoreInHoleBase> storeInPlay() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    return board && !board->GameOver ? board->Store : nullptr;
}

std::string tilePart(const char* name, size_t index) {
    return name + std::to_string(index);
}

} // namespace

void TieredOffer::open(int itemID, const Callback<>& onClose, const Callback<>& onShow) {
    // The flag is set and tested in one step, so a second call before the product list arrives
    // returns without running either of its callbacks.
    if (std::exchange(waitingForServer, true)) return;
    InAppPurchase::updateStoreProducts(false, [itemID, closed = onClose.retained(), shown = onShow.retained()] {
        // Cleared before the dialog is built; without this no later call to open() would get past
        // the first line.
        waitingForServer = false;
        make<TieredOffer>(itemID, closed)->show(shown);
    });
}

TieredOffer::StoreInHoleBottomDialogFullscreenTiered_v2(int itemID, const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , _itemID(itemID)
    , _skuAddons(PlayerItems::getPowerupStoreOffers()) {
    // An item without card art gets no tiles. Otherwise the list is brought to between one and
    // three entries: five offers are cut to three, two stay two, and none becomes one blank
    // ending, for which skuOf() gives the item's bare SKU.
    _skuAddons.resize(
        PremiumItems::ImageClassMap(itemID).empty() ? 0 : std::clamp<size_t>(_skuAddons.size(), 1, NUM_TILES));
    setName("tieredOffer");
    setOnCloseFunction(onClose);
    setDialogTitle(PremiumItems::getName(itemID));
    _hudState = make<HUDState>(this, false, false, false, true, true);
}

// The index must be below the size of _skuAddons, as for skuOf().
bool TieredOffer::isBundleTile(size_t index) const {
    return Text::contains(_skuAddons[index], "bundle");
}

std::string TieredOffer::skuOf(size_t index) const {
    return PremiumItems::getItem(_itemID)->sku() + _skuAddons[index];
}

// ---- Building

void TieredOffer::createDialogElements() {
    NewDialogBase::createDialogElements();
    // Must come before the tiles are prepared, because prepareCardArrayMC() reads their scale and
    // rotation from these positions.
    readComponentPositionsFromMovieClip(LAYOUT);

    NewDialogModList mods;
    const std::string name = Text::asciiUpper(PremiumItems::getItem(_itemID)->name());
    mods.setText("inst_DescriptionText", L["ITEM_" + name + "_INFO_DESCRIPTION_FULLSCREEN"]);
    for (size_t index = 0; index < NUM_TILES; ++index) {
        const std::string tile = tilePart("inst_CardArray", index);
        // The layout's own buttons are hidden at all three places; addBuyButton() later installs
        // working ones at the places that are in use.
        mods.hideElement(tilePart("inst_BuyButton", index));
        index < _skuAddons.size() ? mods.setReplacementMC(tile, prepareCardArrayMC(index)) : mods.hideElement(tile);
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    // Entries of _buyButtons past the last offer stay unset, so they may be used only with an
    // index below the size of _skuAddons.
    for (size_t index = 0; index < _skuAddons.size(); ++index) addBuyButton(index);
}

Ref<clips::MovieClip> TieredOffer::prepareCardArrayMC(size_t index) {
    const auto tile = createClip("link_store_segmented_cardArray");
    // A bundle has no single quantity, so it counts as 0 here, which also keeps the multiplier
    // below hidden.
    const int quantity = isBundleTile(index) ? 0 : InAppPurchase::getProductBySKU(skuOf(index))->quantity;
    // The last frame is kept for the bundle and the ones before it stand for quantities. With six
    // frames, a pack of 3 stops at frame 3, a pack of 10 at frame 5 and the bundle at frame 6. The
    // frame is chosen before the children are walked, since it decides which cards are there to
    // fill.
    tile->gotoAndStop(isBundleTile(index) ? tile->totalFrames() : std::min(quantity, tile->totalFrames() - 1));
    for (const auto& child : tile->children()) {
        const auto part = child.as<clips::MovieClip>();
        if (child->className() == "link_cardStack10") PrizeSlot::fill(part->clip("inst_tempCard"), _itemID, 1);
        if (child->className() == "link_placeholderCard") PrizeSlot::fill(part, _itemID, 1);
    }
    const auto count = tile->field("inst_CardMultiplier");
    Util::setText(count, Util::quantityFormat(quantity));
    count->setVisible(quantity > 1);

    const std::string spot = tilePart("inst_CardArray", index);
    // The tile takes the place of a clip in the layout, so it is given that clip's scale and
    // rotation. The x scale serves for both axes.
    tile->setScale(getElementScale(spot).x);
    tile->setRotation(getElementRotation(spot));
    return tile;
}

void TieredOffer::addBuyButton(size_t index) {
    const std::string spot = tilePart("inst_BuyButton", index);
    const auto onTap = [this, index] { isBundleTile(index) ? onBundleClicked() : onBuyItemClicked(index); };
    const std::string price = Util::numberFormat(InAppPurchase::getProductBySKU(skuOf(index))->tokenPrice());
    // Kept by index because sendCards() starts the cards' flight from the button that was tapped.
    _buyButtons[index] = prepareAndInstallStretchableButton(spot, {this, onTap}, price, {.showTokenIcon = true});
    if (!isBundleTile(index)) return;
    prepareAndInstallComponent("link_store_segmented_button", spot, 1,
                               NewDialogModList().setText("inst_bundle_text", L["SPECIAL_OFFER"]));
}

// ---- Buying

void TieredOffer::onBuyItemClicked(size_t index) {
    if (isClosing() || !interactive()) return;
    // Stops a second tap from starting another purchase; it is undone only when the purchase
    // fails.
    setInteractive(false);
    if (const auto store = storeInPlay()) store->pauseStoreItemDisplayUpdate(_itemID);
    // The callback holds a reference to the dialog, so the dialog lives until the result comes and
    // the paused store entry can be unpaused even if the dialog has closed by then.
    const auto onResult = [self = Ref<TieredOffer>(this), index](bool success) {
        self->onPurchaseComplete(index, success);
    };
    InAppPurchase::buyProduct(skuOf(index), onResult, {}, false);
}

void TieredOffer::onBundleClicked() {
    if (isClosing() || !interactive()) return;
    close();
    const auto store = storeInPlay();
    // Without a running game or a bundle entry in its store, the tap just closes the dialog.
    if (const auto entry = store ? store->getStoreItem(PremiumItems::ITEMID_STOREBUNDLE) : nullptr) entry->showDialog();
}

void TieredOffer::onPurchaseComplete(size_t index, bool success) {
    // Undoes the pause from onBuyItemClicked() on success and failure alike, so it stands before
    // the early return.
    if (const auto store = storeInPlay()) store->unpauseStoreItemDisplayUpdate(_itemID, false);
    if (!success) return setInteractive(true);
    // Sent before the delayed close, while the dialog and its button are still in place to give
    // the starting point.
    sendCards(index);
    TimeMan::callAfter({this, &TieredOffer::onClickClose}, CLOSE_DELAY);
}

void TieredOffer::sendCards(size_t index) {
    const std::string& bought = InAppPurchase::LastPurchasedSku;
    // The SKU recorded by the last purchase goes before the tapped one, so the number of cards
    // follows what was recorded as bought.
    const int quantity = InAppPurchase::getProductBySKU(bought.empty() ? skuOf(index) : bought)->quantity;
    make<DispensePowerupCards>(
        std::vector{_itemID}, std::vector{quantity},
        DispenseOptions{.startingPos = position() + _buyButtons[index]->position() + DECK_ABOVE_BUTTON,
                        .startingScale = DECK_START_SCALE,
                        .onComplete = &GetTokensDialog_v2::awardBonus});
}

void TieredOffer::close(const Callback<>& onClose) {
    // Read before the base class starts closing; afterwards it could not tell a first call from a
    // repeated one, and a repeat would schedule the panel again.
    const bool first = !isClosing();
    const int itemID = _itemID;
    NewDialogBase::close(onClose);
    const auto store = storeInPlay();
    if (!first || !store || itemID == PremiumItems::ITEMID_PLUS5 || PlayerItems::getInventoryItemCount(itemID) < 1)
        return;
    const auto showPanel = [store, itemID] {
        // The game may have ended or another board may have taken over during the delay, so the
        // panel is shown only if the same store is still in play.
        if (store == storeInPlay()) store->showStoreItemDialog(itemID);
    };
    TimeMan::callAfter(showPanel, PANEL_DELAY);
}
