// Answers the lower floors' requests for the stores and for purchases with money.
#pragma once

#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/screens/store/GetMoreLives.h"
#include "pelmo/screens/store/StoreInHoleBottomDialogFullscreenTiered_v2.h"
#include "pelmo/screens/store/TestIAPDialog.h"
#include "pelmo/screens/store/bundles/BundleDialog_v2.h"
#include "pelmo/screens/store/purchase/MoneyPurchase.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"

// Passes calls made through the StoreScreens interface on to the dialogs and to the purchase code.
// It has no state of its own: whether something is showing or in progress is asked of the class
// concerned at each call. The show methods open a dialog directly or through its open(), while the
// queue methods hand it to a queue.
class StoreScreensPort : public StoreScreens {
public:
    // buyProduct() works with SKUs, so the vendor's ID is first turned into one. The caller gets
    // no result, as the completion callback is left empty.
    void buyFromPlacement(const std::string& vendorID, const std::string& placement) override {
        InAppPurchase::buyProduct(InAppPurchase::getProductByVendorID(vendorID)->SKU, {}, placement);
    }
    void buyMoneyProduct(const std::string& sku, const Callback<bool>& onComplete, const std::string& interstitial,
                         bool useGopherSign) override {
        MoneyPurchase::buy(sku, onComplete, interstitial, useGopherSign);
    }
    bool moneyPurchaseInProgress() override { return MoneyPurchase::inProgress(); }
    bool googlePurchaseInProgress() override { return MoneyPurchase::googlePurchaseInProgress(); }
    void listenToBilling() override { MoneyPurchase::listenToBilling(); }
    void onBillingReady() override { MoneyPurchase::onBillingReady(); }
    void onBillingUnsupported() override { MoneyPurchase::onBillingUnsupported(); }
    void clearUnverifiedPurchases() override { MoneyPurchase::clearUnverifiedPurchases(); }

    void showGetMoreLives(const Callback<>& onClose) override { make<GetMoreLives>(onClose)->show(); }
    void queueLivesStore() override { make<GetMoreLives>()->queue(); }
    bool livesStoreShowing() override { return GetMoreLives::isShowing(); }
    void closeLivesStore() override { GetMoreLives::closeOpenDialog(); }

    void showTokenStore() override { GetTokensDialog_v2::open(); }
    void showTokenStoreFor(const Ref<InAppProduct>& product, const Callback<bool>& onClose) override {
        GetTokensDialog_v2::open({.product = product, .onClose = onClose});
    }
    bool tokenStoreShowing() override { return GetTokensDialog_v2::isShowing(); }
    // When the setting lists no test products, this refreshes the notification strip and opens no
    // dialog.
    void showTestStore() override { TestIAPDialog::open(); }

    void showTieredPowerupOffer(int itemID, const Callback<>& onClose) override {
        StoreInHoleBottomDialogFullscreenTiered_v2::open(itemID, onClose);
    }
    // Still false while open() waits for the product list, since the dialog is built only after
    // that.
    bool tieredPowerupOfferShowing() override { return StoreInHoleBottomDialogFullscreenTiered_v2::isShowing(); }

    void showBundleOffer(const std::string& sku, const Callback<>& onClose) override {
        // The location travels with the dialog and is logged with the result of a purchase.
        BundleDialog_v2::open(sku, BundleDialog_v2::LOCATION_STORE, {.onClose = onClose});
    }
    void showBundleFrom(const std::string& sku, const std::string& source) override {
        // The source takes the place of the location in that log.
        BundleDialog_v2::open(sku, source);
    }
    bool bundleShowing() override { return BundleDialog_v2::isShowing(); }
    bool canIntroduceBundle() override { return BundleDialog_v2::canIntroduce(); }
    // If the introduction is refused, nothing opens and onClose does not run; canIntroduceBundle()
    // tells beforehand whether a bundle is on offer.
    void introduceBundle(const Callback<>& onClose) override { BundleDialog_v2::introduce({.onClose = onClose}); }
    void queueBundleIntroduction(const Callback<>& onClose) override {
        // A refused introduction runs onClose at once, so a caller that waits for it before its
        // next step goes on either way.
        if (!BundleDialog_v2::introduce({.onClose = onClose, .queue = true})) onClose();
    }

    void queueTokensIntroduction(const Callback<>& onClose) override { make<NewFeatureTokens>(onClose)->queue(); }
    void queueOfflineTokens(int tokens, const Callback<>& onClose) override {
        make<OfflineTokensDialog>(tokens, onClose)->queue();
    }
};
