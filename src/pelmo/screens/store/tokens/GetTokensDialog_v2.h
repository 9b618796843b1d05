// The token store: three or five packs of tokens, for money.
#pragma once

#include "base/Subscription.h"
#include "pelmo/screens/store/tokens/TokenShelf.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

struct TokenStoreRequest {
    // What the player cannot afford; the packs are then sized around it, and may come with it.
    Ref<InAppProduct> product{};
    // Told whether the product was bought here.
    Callback<bool> onClose{};
    // Told the outcome of each purchase.
    Callback<bool> onTokenPurchaseComplete{};
    Callback<> onShow{};
};

// At most one is open: making another closes it.
class GetTokensDialog_v2 : public NewDialogBase {
public:
    // Refreshes the products and waits for their prices first. Without a billing service every callback hears of a
    // failure instead; while an earlier request waits for the server, nothing happens.
    static void open(const TokenStoreRequest& request = {});
    static Ref<GetTokensDialog_v2> dialog();
    static bool isShowing() { return static_cast<bool>(dialog()); }

    // The buff that came with the last pack. Closing awards it, unless the product was bought too: then its buyer does.
    static bool hasBonus();
    static void awardBonus();

    explicit GetTokensDialog_v2(const TokenStoreRequest& request);

    // The frame of the store's layout for a shelf, and for the strip that sells the bundle on offer below it.
    static int frameOf(const TokenShelf& shelf, bool strip);
    // The frame of a pack's red tag for its words: one line, or two where one would shrink them below a label's size.
    static const char* tagFrame(const std::string& words);

    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;
    void cleanup() override;

private:
    GetTokensDialog_v2(const TokenStoreRequest& request, TokenShelf shelf);
    // The bundle on offer; empty when there is none to show.
    static Ref<InAppProduct> specialBundleFor(const TokenStoreRequest& request);
    static bool stripFor(const TokenStoreRequest& request, const TokenShelf& shelf);
    bool showsStrip() const;

    // ---- Drawing (GetTokensSlots.cpp)
    void createDialogElements() override;
    void fillSlot(NewDialogModList& mod, int index) const;
    void addBonusTarget(int index);
    void updatePrices();

    // ---- Buying
    bool busy() const { return isClosing() || _purchasing; }
    void setLocked(bool locked);
    void purchaseTokens(int index);
    void onPurchaseComplete(int index, bool success);
    void handOver(int index);
    void reportPurchase(const InAppProduct& pack, bool success) const;
    static void rememberBonus(const InAppProduct& product);
    void showBonusInfo(const InAppProduct& product) const;

    // ---- The bundle on offer, unless it has taken a pack's slot (GetTokensSpecialBundle.cpp)
    void initSpecialBundle();
    void updateSpecialBundlePrice();
    void onClickBuySpecialBundle();
    void onSpecialBundlePurchaseComplete(bool success);
    void dispenseSpecialBundlePowerups();

    Ref<InAppProduct> _specialBundleIAP;
    Component _specialBundleContainer;
    Ref<StretchableButton> _specialBundleBuyButton;

    TokenStoreRequest _request;
    TokenShelf _shelf;
    Ref<GlimElementContainer> _purchaseButtonContainer = make<GlimElementContainer>();
    std::vector<Ref<StretchableButton>> _purchaseButtons;
    bool _purchasing = false;
    bool _itemPurchaseMade = false;
    Subscription _prices;
};
