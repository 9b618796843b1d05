// The token store's opening, purchases and closing.
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/screens/store/CounterFlight.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"
#include "pelmo/screens/store/purchase/PurchaseReport.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"

#include <fmt/format.h>

namespace {

// From a slot's button to its pile of tokens.
constexpr Point TO_PILE{0, -130};

// Weak, so it keeps no store alive. The constructor sets it and close() clears it, so dialog() is
// already empty while a store is on its way out.
WeakRef<GetTokensDialog_v2> Dialog;
// True from open() until the product refresh answers, so that two quick taps make one store.
bool WaitingForServer = false;
// Static rather than a member, because the product's buyer may call awardBonus() after the store
// is gone.
std::optional<int> BonusInstantBuff;

// Runs the callbacks in the order of a store that opened, sold nothing and closed, so an opener
// that waits for onClose is not left hanging.
void refuse(const TokenStoreRequest& request) {
    request.onShow();
    request.onTokenPurchaseComplete(false);
    request.onClose(false);
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]));
}

// The price of this one token pack stands for those of the whole shelf. Until it is there, the
// refreshing notice is up; it is cleared before the store shows.
void showWhenPriced(const TokenStoreRequest& request) {
    const auto show = [request] { make<GetTokensDialog_v2>(request)->show(request.onShow); };
    if (InAppPurchase::getProductBySKU(InAppPurchase::SKU_TOKEN_PACK)->isPriceAvailable()) return show();
    RefreshingData::show();
    InAppPurchase::getProductBySkuWithCallback(InAppPurchase::SKU_TOKEN_PACK, [show] {
        RefreshingData::clear();
        show();
    });
}

} // namespace

void GetTokensDialog_v2::open(const TokenStoreRequest& request) {
    if (std::exchange(WaitingForServer, true)) return;
    // The answer can come after the caller's request is gone, hence a copy with retained callbacks
    // instead of the reference.
    const TokenStoreRequest kept{request.product, request.onClose.retained(),
                                 request.onTokenPurchaseComplete.retained(), request.onShow.retained()};
    InAppPurchase::updateStoreProducts(false, [kept] {
        // Cleared first, since a callback run below may call open() again and would otherwise be
        // ignored.
        WaitingForServer = false;
        InAppPurchase::Initted() ? showWhenPriced(kept) : refuse(kept);
    });
}

Ref<GetTokensDialog_v2> GetTokensDialog_v2::dialog() {
    return Dialog.lock();
}

bool GetTokensDialog_v2::hasBonus() {
    return BonusInstantBuff.has_value();
}

void GetTokensDialog_v2::awardBonus() {
    // Emptied before the award, so a second call gives nothing.
    if (const std::optional<int> buff = std::exchange(BonusInstantBuff, {})) PerkBuffManager::awardBuff(*buff, 1);
}

// When the store was opened for a product, a setting decides whether the bundle may show. The
// InvalidProduct marker becomes null here, so that callers can test the result plainly.
Ref<InAppProduct> GetTokensDialog_v2::specialBundleFor(const TokenStoreRequest& request) {
    if (request.product && !GameSettings::ShowSegmentBundleOnSmallTokenStore) return {};
    const Ref<InAppProduct> bundle = InAppPurchase::getProductBySKU(PlayerItems::getBundleOfferSku());
    return bundle == InAppPurchase::InvalidProduct() ? nullptr : bundle;
}

// A bundle that already fills a slot gets no strip, or the store would offer it twice.
bool GetTokensDialog_v2::stripFor(const TokenStoreRequest& request, const TokenShelf& shelf) {
    const Ref<InAppProduct> bundle = specialBundleFor(request);
    return bundle && !shelf.holds(bundle);
}

bool GetTokensDialog_v2::showsStrip() const {
    return stripFor(_request, _shelf);
}

// Chooses the shelf before delegating, because the base class wants a frame at construction and
// the frame depends on the shelf.
GetTokensDialog_v2::GetTokensDialog_v2(const TokenStoreRequest& request)
    : GetTokensDialog_v2(request, TokenShelf::choose(request.product, specialBundleFor(request),
                                                     BundleUtils::isIAPTokenOnly(specialBundleFor(request).get()))) {}

// The base is initialised before the members, so the frame is worked out from the parameter; only
// then is it moved into _shelf.
GetTokensDialog_v2::GetTokensDialog_v2(const TokenStoreRequest& request, TokenShelf shelf)
    : NewDialogBase("link_tokenStore", frameOf(shelf, stripFor(request, shelf)))
    , _request(request)
    , _shelf(std::move(shelf)) {
    setName("tokenStore");
    setDialogTitle(L["GET_TOKENS"]);
    // Has to precede the assignment to Dialog below, or the lookup would find this store instead
    // of the earlier one.
    if (const auto earlier = dialog()) earlier->close();
    _hudState = make<HUDState>(this, false, false);
    _hudState->setAllowUpdates(false);
    // Taken out of the request before the call, so it runs at most once and does not depend on
    // _request staying filled. _itemPurchaseMade is read when the store closes, not now.
    setOnCloseFunction([this] { std::exchange(_request.onClose, {})(_itemPurchaseMade); });
    Dialog = this;
}

// The exit button and the bundle's strip may be absent. The flag set at the end is what busy()
// reads, so handlers refuse taps as well.
void GetTokensDialog_v2::setLocked(bool locked) {
    if (_exitButton) _exitButton->setInteractive(!locked);
    _purchaseButtonContainer->setInteractive(!locked);
    if (_specialBundleContainer) _specialBundleContainer->setInteractive(!locked);
    _purchasing = locked;
}

// The lock taken here is lifted after a failure; after a success it stays, as handOver() ends by
// closing the store.
void GetTokensDialog_v2::purchaseTokens(int index) {
    if (busy()) return;
    setLocked(true);
    InAppPurchase::buyProduct(_shelf.slots[index].pack->SKU,
                              {this, [this, index](bool success) { onPurchaseComplete(index, success); }});
}

void GetTokensDialog_v2::onPurchaseComplete(int index, bool success) {
    // Copied first, because closing leads to cleanup(), which empties _request.
    const Callback<bool> tellOpener = _request.onTokenPurchaseComplete;
    if (!isClosing()) success ? handOver(index) : setLocked(false);
    reportPurchase(*_shelf.slots[index].pack, success);
    tellOpener(success);
}

// The bonus is remembered first, since close() is what awards it, once the coins have landed.
void GetTokensDialog_v2::handOver(int index) {
    const TokenShelf::Slot& slot = _shelf.slots[index];
    rememberBonus(*slot.pack);
    // The new balance decides: with 520 tokens an item at 500 is bought at once, with 480 it is
    // not, and _itemPurchaseMade stays false.
    if (slot.item && PlayerItems::getTokens() >= slot.item->tokenPrice()) {
        InAppPurchase::buyProduct(slot.item->SKU, {this, [this](bool bought) { _itemPurchaseMade = bought; }}, {},
                                  false);
    }
    SoundEffects::play(SoundEffects::Cheer);
    // Buttons and slots share their indexes, as updatePrices() makes one button per slot in order.
    CounterFlight::giveCoins(slot.tokens, localToGlobal(_purchaseButtons[index]->position() + TO_PILE),
                             {this, [this] { close(); }});
}

void GetTokensDialog_v2::reportPurchase(const InAppProduct& pack, bool success) const {
    Value extra;
    // A bundle-style shelf over a running board reports the state of play; otherwise the order id
    // goes along, or null when nothing has been delivered in this run.
    if (_shelf.bundleStyle && TolvanePelmo::CurrentBoard) {
        extra = EventUtils::buildGamePlayRollUp();
    } else {
        const std::optional<std::string> order = PurchaseReport::getLastCompletedTransactionID();
        extra.set("transaction_id", order ? Value(*order) : Value(nullptr));
    }
    // Lists what was on show beside the pack chosen: a pack "a" with two of bonus 7 becomes
    // "a+7x2", one without a bonus just "a".
    for (const TokenShelf::Slot& slot : _shelf.slots) {
        const InAppProduct& shown = *slot.pack;
        extra.edit("sales").push(shown.hasBonusItem()
                                     ? fmt::format("{}+{}x{}", shown.SKU, shown.bonusItem(), shown.bonusQuantity())
                                     : shown.SKU);
    }
    // A failure from a plain shelf is logged as "hc_purchase_attempt" and "popup_attempt", a
    // success without the suffix.
    const std::string attempt = success ? "" : "_attempt";
    EventUtils::customEvent(pack.SKU, pack.quantity, EventUtils::getCurrentHoleID(), "economy", "hc_purchase" + attempt,
                            (_shelf.bundleStyle ? "item_nsf" : "popup") + attempt, extra);
}

void GetTokensDialog_v2::rememberBonus(const InAppProduct& product) {
    if (!product.hasBonusItem()) return;
    const msg::PerkBuff* buff = BuffDefHandler::getBuff(product.bonusItem());
    // Only an instant buff is kept for awardBonus(); any other bonus, or an unknown one, clears
    // the memory.
    BonusInstantBuff = buff && buff->instant() ? std::optional(product.bonusItem()) : std::nullopt;
}

void GetTokensDialog_v2::showBonusInfo(const InAppProduct& product) const {
    if (!busy()) BoostScreens::port().showItemInfo(product.bonusItem());
}

void GetTokensDialog_v2::onClickClose() {
    if (busy()) return;
    EventUtils::customEvent("", 1, "1", "UI", "exit", "token_store");
    NewDialogBase::onClickClose();
}

void GetTokensDialog_v2::close(const Callback<>& onClose) {
    if (isClosing()) return onClose();
    // Holds the store until the end, since the base may let go of the last reference while
    // _itemPurchaseMade is still to be read.
    const Ref<GetTokensDialog_v2> self = this;
    setInteractive(false);
    // Before the opener hears of it, as it may open another.
    if (dialog() == self) Dialog = {};
    NewDialogBase::close(onClose);
    if (!_itemPurchaseMade) awardBonus();
}

void GetTokensDialog_v2::cleanup() {
    // Ends the PRODUCTS_LOADED subscription, so that no price update reaches a store being taken
    // apart.
    _prices.reset();
    _request = {};
    NewDialogBase::cleanup();
}
