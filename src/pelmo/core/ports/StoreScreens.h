// The stores, their offers and the purchase flow.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class InAppProduct;

class StoreScreens : public Port<StoreScreens> {
public:
    // Starts the purchase that a content placement asked for, by the billing store's product id.
    virtual void buyFromPlacement(const std::string& /*vendorID*/, const std::string& /*placement*/) {}

    // The token store in the style "style_bundle", for a product that the player cannot afford. On closing it tells
    // whether the product was bought there; false at once while InAppPurchase is not Initted.
    virtual void showTokenStoreFor(const Ref<InAppProduct>& /*product*/, const Callback<bool>& onClose) {
        onClose(false);
    }

    // StoreInHoleBottomDialogFullscreenTiered_v2.
    virtual void showTieredPowerupOffer(int /*itemID*/, const Callback<>& onClose) { onClose(); }
    virtual bool tieredPowerupOfferShowing() { return false; }

    // ---- The half of InAppPurchase that buys with money

    // InAppPurchase::buyProduct for a SKU that has no token price.
    virtual void buyMoneyProduct(const std::string& /*sku*/, const Callback<bool>& onComplete,
                                 const std::string& /*interstitial*/, bool /*useGopherSign*/) {
        onComplete(false);
    }
    virtual bool moneyPurchaseInProgress() { return false; }
    // The billing service's own screen is up, or about to be.
    virtual bool googlePurchaseInProgress() { return false; }
    // Once, before the billing service first starts: the time to listen for its purchases, inventory and consumption.
    virtual void listenToBilling() {}
    // The two outcomes of starting the service, for a purchase that waits for it.
    virtual void onBillingReady() {}
    virtual void onBillingUnsupported() {}

    // The dialog of the bundle that is on offer.
    virtual void showBundleOffer(const std::string& /*sku*/, const Callback<>& onClose) { onClose(); }

    // The lives store.
    virtual void showGetMoreLives(const Callback<>& onClose) { onClose(); }
    // After each sign-in: has the purchases checked again that the server has not verified.
    virtual void clearUnverifiedPurchases() {}

    virtual void queueLivesStore() {}
    virtual bool bundleShowing() { return false; }
    // Opens the bundle offer when one is due; otherwise `onClose` never runs.
    virtual void introduceBundle(const Callback<>& /*onClose*/) {}

    // GetMoreLives.
    virtual bool livesStoreShowing() { return false; }
    virtual void closeLivesStore() {}
    // GetTokensDialog_v2, in the style "style_token".
    virtual bool tokenStoreShowing() { return false; }
    virtual void showTokenStore() {}
    // TestIAPDialog.
    virtual void showTestStore() {}
    // BundleDialog_v2::show, with the place from which it was opened.
    virtual void showBundleFrom(const std::string& /*sku*/, const std::string& /*source*/) {}
    // As BundleDialog_v2's canIntroduce, and its introduce through the dialog queue. A failure calls back too.
    virtual bool canIntroduceBundle() { return false; }
    virtual void queueBundleIntroduction(const Callback<>& onClose) { onClose(); }
    // Queues NewFeatureTokens.
    virtual void queueTokensIntroduction(const Callback<>& onClose) { onClose(); }
    // Queues OfflineTokensDialog, for tokens that have just been credited.
    virtual void queueOfflineTokens(int /*tokens*/, const Callback<>& onClose) { onClose(); }
};
