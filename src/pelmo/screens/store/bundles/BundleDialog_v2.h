// Offers one bundle: its chest, its items, its saving or bonus, and its price.
#pragma once

#include "base/Subscription.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

struct BundleDialogOptions {
    // Runs as closing begins.
    Callback<> onClose{};
    // Runs at each attempt's result, before the contents have flown.
    Callback<bool> onPurchaseComplete{};
    Callback<> onShow{};
    bool queue = false;
};

class BundleDialog_v2 : public NewDialogBase {
public:
    using Options = BundleDialogOptions;

    // Where the dialog was opened from, for analytics.
    static constexpr const char* LOCATION_STORE = "store";
    static constexpr const char* LOCATION_NOTIFICATION_STRIP = "note_strip";
    static constexpr const char* LOCATION_MAP = "map";
    static constexpr const char* LOCATION_BUY_TOKENS = "buy_tokens";

    // The server has announced an offer that the player has not been shown.
    static bool canIntroduce();
    // Shows that offer, once. False, with no call back, when there is none.
    static bool introduce(const Options& options = {});
    // Waits for the product list and the price; a call meanwhile is ignored. Without a billing service it reports a
    // failed purchase and calls back, with a message in place of the dialog.
    static void open(const std::string& sku, const std::string& triggerLocation, const Options& options = {});
    // From its making, so also while it is queued, until it begins to close; else empty.
    static Ref<BundleDialog_v2> dialog();
    static bool isShowing() { return static_cast<bool>(dialog()); }

    BundleDialog_v2(std::string sku, std::string triggerLocation, const Options& options = {});
    ~BundleDialog_v2() override;

    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void placeContents(NewDialogModList& mods);
    void addBonusTarget(int buffID);
    void addBuyButton();
    void updatePrices();

    void buyItem();
    void onPurchaseComplete(bool success);
    void dispensePowerups();
    void onDispensed();

    std::string _sku;
    std::string _triggerLocation;
    Ref<InAppProduct> _product;
    BundleUtils::Contents _products;
    Callback<bool> _onPurchaseComplete;
    Ref<StretchableButton> _buyButton;
    bool _purchasing = false;
    Subscription _prices;
};
