// The token and lives stores, the checkout, and the dialogs that announce tokens.
#include "gallery/Screen.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/store/StoreScreensPort.h"
#include "pelmo/screens/store/purchase/GopherSign.h"
#include "platform/clips/Stage.h"
#include "platform/services/BillingSheet.h"

namespace {

// Shows the token and lives stores, the connecting sign, the checkout and the dialogs about
// tokens. showTokens sets the offers and the balance before it makes the dialog, and sets the
// offers back to -1 once it is shown. The lives, sign, checkout and test screens instead give a
// second step that undoes the first.
void showTokens(int tier, const char* wanted = nullptr) {
    PlayerItems::setPowerupStoreOffers(tier);
    PlayerItems::setBucks(60);
    // Without a wanted SKU the request carries a null product, as for the plain token stores; the
    // two item screens name one.
    make<GetTokensDialog_v2>(TokenStoreRequest{.product = wanted ? InAppPurchase::getProductBySKU(wanted) : nullptr})
        ->show();
    PlayerItems::setPowerupStoreOffers(-1);
}

const Screen three("store-tokens-3", [] { showTokens(-1); });
const Screen five("store-tokens-5", [] { showTokens(2); });
const Screen bundleThree("store-tokens-item-3", [] { showTokens(2, "plus5"); });
const Screen bundleFive("store-tokens-item-5", [] { showTokens(2, "rudoroda"); });
const Screen intro("store-tokens-intro", [] { make<NewFeatureTokens>()->show(); });
const Screen offline("store-tokens-offline", [] { make<OfflineTokensDialog>(250)->show(); });

// The closing step adds as many lives as the first step removes, so the two numbers must change
// together.
const Screen lives(
    "store-lives",
    [] {
        PlayerItems::removeLives(3);
        make<GetMoreLives>()->show();
    },
    [] { PlayerItems::addLives(3); });

const Screen sign(
    "store-sign", [] { GopherSign::show(L["PURCHASE_CONNECTING"], true); }, &GopherSign::hide);

// Stands outside the screen because its two steps are separate lambdas without captures: the first
// stores the sheet here and the second finds it again to remove it.
WeakRef<platform::BillingSheet> sheet;
// At the price that the token store quotes for the pack, as the billing service writes it in the player's language.
const Screen checkout(
    "store-checkout",
    [] {
        sheet = make<platform::BillingSheet>(InAppPurchase::getProductBySKU("tokenpack_c")->localizedPrice(),
                                             Callback<bool>());
    },
    [] { sheet.lock()->removeFromParent(); });

const Screen test(
    "store-test",
    [] {
        // The list is filled before the dialog is made and cleared in the closing step, so that
        // the sample products don't outlast this screen.
        GameSettings::TestIAPSkus = {R"({"sku": "tokenpack", "name": "TOKENS"})",
                                     R"({"sku": "tokenpack_b", "name": "TOKENS"})"};
        make<TestIAPDialog>()->show();
    },
    [] { GameSettings::TestIAPSkus.clear(); });

} // namespace
