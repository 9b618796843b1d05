// The product table, its money prices, and buying with tokens.
#include "PlayerFixture.h"
#include "platform/Options.h"

#include "messages/proto/store.pb.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/ReplyBounds.h"
#include "platform/services/Billing.h"
#include "support/LogCapture.h"
#include "support/StalledDisk.h"

using namespace InAppPurchase;
using platform::Billing;
using testing::ElementsAre;

namespace {

// Tests the store's product table by feeding it server lists and reading back what can be bought,
// at what price and with what effect. A test loads a list through serverSells or init, looks
// products up by SKU, then buys or waits for a price while it moves the clock itself. The table is
// reached through free functions, so a Ref taken before a new list still points into the same
// shared state. The network is turned on before each test body runs.
class StoreProducts : public PlayerFixture {
protected:
    StoreProducts() { TolvanePelmo::setNetAvailable(true); }

    // Two packs priced in money, listed larger first, and four products without a money price. In
    // "mixed", item_ids and quantities run in parallel and the product's quantity of 2 multiplies
    // each count: 3 gives 6 of item 1002, 0 counts as one and gives 2 of item 1005, 4 gives 8
    // lives for item 0, and 100 gives 200 tokens for item 1.
    static void serverSells() {
        init(msg::fromJson<msg::StoreProducts>(R"({
            "coins_products": [{"sku": "tokenpack", "coins": 500, "google_id": "big", "fb_price": "4.99"},
                               {"sku": "tokenpack_b", "coins": 100, "google_id": "small", "fb_price": "0.99"}],
            "other_products": [
                {"sku": "rudoroda_c"},
                {"sku": "lives-unlock", "token_price": 1},
                {"sku": "course-unlock-3", "token_price": 1},
                {"sku": "mixed", "token_price": 10, "quantity": 2,
                 "item_ids": [1002, 1005, 0, 1], "quantities": [3, 0, 4, 100]}]})"));
    }

    std::vector<std::string> prices;
    // Kept as one object because a wait is known by its callback: asking again with the same one
    // moves the wait to the new product instead of adding a second.
    const ProductCallback notePrice = [this](const Ref<InAppProduct>& product) {
        prices.push_back(product->localizedPrice());
    };
};

// Stands in for the store's screens and records which product the player could not afford. It must
// exist before the purchase, since its constructor plugs it in, and it leaves the callback it is
// handed uncalled.
struct TokenStore : StoreScreens {
    TokenStore() { plug(*this); }
    void showTokenStoreFor(const Ref<InAppProduct>& product, const Callback<bool>&) override { wanted = product->SKU; }

    std::string wanted;
};

} // namespace

TEST_F(StoreProducts, AServerListReplacesTheTable) {
    const Ref<InAppProduct> pack = getProductBySKU("rudoroda_c");
    EXPECT_EQ(std::tuple(pack->quantity, pack->tokenPrice(), pack->isPriceAvailable()), std::tuple(10, 1300, false));
    serverSells();
    // The server's list updates a known product in place: the Ref taken earlier is still the
    // table's entry, and its price falls from 1300 to 0 because the new list gives none.
    EXPECT_EQ(getProductBySKU("rudoroda_c"), pack);
    EXPECT_EQ(pack->tokenPrice(), 0);
    // A built-in product that the server's list doesn't name is gone from the table.
    EXPECT_EQ(getProductBySKU("lives-fill"), InvalidProduct());
    EXPECT_EQ(getProductByVendorID(""), InvalidProduct());
    // Packs come back in rising order of tokens, 100 before 500, the reverse of the order in the
    // list.
    EXPECT_THAT(getTokenProducts(), ElementsAre(getProductByVendorID("small"), getProductByVendorID("big")));
    EXPECT_EQ(getProductBySKU("tokenpack")->priceInCents(), 499);
}

TEST_F(StoreProducts, AWaitForAPriceEndsOnce) {
    const auto loaded = count("ProductsLoaded");
    serverSells();
    getProductBySkuWithCallback("tokenpack", notePrice);
    // The second wait with notePrice takes the place of the first, so only the price of
    // tokenpack_b, $0.99, is noted.
    getProductBySkuWithCallback("tokenpack_b", notePrice);
    const ProductCallback cancelled = [] { ADD_FAILURE(); };
    getProductBySkuWithCallback("tokenpack", cancelled);
    cancelGetProductBySkuWithCallback(cancelled);
    // Eleven seconds go past the ten-second limit of a wait, so a limit that still fired after the
    // price had come would show as a second entry in prices.
    advanceSeconds(11);
    EXPECT_THAT(prices, ElementsAre("$0.99"));
    EXPECT_EQ(*loaded, 1);

    serverSells();
    // The price of tokenpack is already known from the first load, so the callback runs within the
    // call and no time has to pass.
    getProductBySkuWithCallback("tokenpack", notePrice);
    EXPECT_THAT(prices, ElementsAre("$0.99", "$4.99"));
}

TEST_F(StoreProducts, PricesReadAsThePlayersLanguageWritesMoney) {
    platform::options().locale = "de-DE";
    serverSells();
    getProductBySkuWithCallback("tokenpack", notePrice);
    advanceSeconds(1);
    // The options outlast this test, so the locale is cleared before another test can read prices
    // in German.
    platform::options().locale.clear();
    EXPECT_THAT(prices, ElementsAre("4,99\u00A0$"));
}

TEST_F(StoreProducts, AWaitForAPriceEndsAfterTenSecondsWhateverFails) {
    const std::pair<Billing::Fault, const char*> faults[] = {
        {Billing::Fault::NoBilling, "No Android IAB!"},
        {Billing::Fault::RefusesToStart, "billing service not supported."},
        {Billing::Fault::DetailsFail, "Error loading details: 2/"}};
    for (const auto& [fault, error] : faults) {
        const LogCapture log;
        Billing::fault = fault;
        // The pass before left its "Not Available" here, which would fail the check at 9.5
        // seconds.
        prices.clear();
        serverSells();
        getProductBySkuWithCallback("tokenpack", notePrice);
        // The clock stops at 9.5 seconds and then at 10.5, one on either side of the limit: a
        // failure that is known early still answers only when the ten seconds are up.
        advanceSeconds(9.5);
        EXPECT_THAT(prices, ElementsAre());
        advanceSeconds(1);
        EXPECT_THAT(prices, ElementsAre("Not Available"));
        EXPECT_TRUE(log.contains(error)) << error;
    }
}

TEST_F(StoreProducts, SpellsOutTheLiraAndTheRuble) {
    const auto product = make<InAppProduct>("any");
    product->setLocalizedPrice("₺4,99");
    // The lira sign gives way to letters while the comma stays; in the Russian case below, the
    // comma turns into a point as well.
    EXPECT_EQ(product->localizedPrice(), "TL4,99");
    startCore("ru-RU");
    product->setLocalizedPrice("5,99 ₽");
    EXPECT_EQ(product->localizedPrice(), "5.99 р.");
}

TEST_F(StoreProducts, BuysWithTokensOrOpensTheTokenStore) {
    TokenStore store;
    bool bought = false;
    // One token short of the price of 1300: the token store opens for the product, the callback
    // has not reported success and the balance is untouched.
    PlayerItems::setBucks(1299);
    buyProduct("rudoroda_c", [&](bool success) { bought = success; });
    EXPECT_EQ(std::tuple(store.wanted, bought, PlayerItems::getTokens()), std::tuple("rudoroda_c", false, 1299));

    PlayerItems::setBucks(1300);
    buyProduct("rudoroda_c", [&](bool success) { bought = success; });
    // The purchase completes in a later frame, once it is saved, so the frames must run before the
    // restart. After it, the counts come from what was stored.
    stepFrames();
    restart();
    EXPECT_EQ(std::tuple(bought, PlayerItems::getTokens(), PlayerItems::getInventoryItemCount(1002)),
              std::tuple(true, 0, 10));
    // The match is exact, so the attempt that fell short has sent no event of its own.
    EXPECT_THAT(analytics(), ElementsAre(testing::EndsWith(" 10 items/item_added/iap_tokens"),
                                         "rudoroda_c -1300 tokens/token_spend"));
}

TEST_F(StoreProducts, GrantsWhatEachKindOfProductHolds) {
    using namespace PlayerItems;
    // Exactly what the four purchases cost: 150 for lives-fill, then 1, 1 and 10 from the server's
    // list. The 200 tokens left at the end are therefore the ones that "mixed" grants.
    setBucks(162);
    setLives(2);
    setTimeNextLife(inMilliseconds(-1));
    buyProduct("lives-fill");
    EXPECT_EQ(std::tuple(getLives(), getLivesEscrow()), std::tuple(5, 2));

    serverSells();
    for (const char* sku : {"lives-unlock", "course-unlock-3", "mixed"}) buyProduct(sku);
    EXPECT_EQ(std::tuple(getMaxLives(), getCurrentHoleID()), std::tuple(6, 37));
    EXPECT_EQ(std::tuple(getInventoryItemCount(1002), getInventoryItemCount(1005)), std::tuple(6, 2));
    // Lives go past the maximum of 6 here: the 5 from the fill and the 8 from "mixed" make 13.
    EXPECT_EQ(std::tuple(getLives(), getTokens()), std::tuple(13, 200));
    // Items 0 and 1 were paid out as lives and tokens, so neither may also be counted in the
    // inventory.
    EXPECT_EQ(std::tuple(getInventoryItemCount(0), getInventoryItemCount(1)), std::tuple(0, 0));
}

TEST_F(StoreProducts, ABonusNeedsBothItsItemAndItsCount) {
    init(msg::fromJson<msg::StoreProducts>(R"({"other_products": [
        {"sku": "both", "bonus_item": 0, "bonus_quantity": 1}, {"sku": "no_count", "bonus_item": 10001},
        {"sku": "no_item", "bonus_quantity": 1}, {"sku": "none_counted", "bonus_item": 10001, "bonus_quantity": 0}]})"));
    // Item 0 is a real bonus item, so a missing item is told by the field's absence and reads as
    // -1, while a count of 0 is as good as no count.
    for (const auto& [sku, bonus] :
         {std::pair{"both", true}, {"no_count", false}, {"no_item", false}, {"none_counted", false}}) {
        EXPECT_EQ(getProductBySKU(sku)->hasBonusItem(), bonus) << sku;
    }
    EXPECT_EQ(getProductBySKU("no_item")->bonusItem(), -1);
}

// A lying server's store, read as the transport reads every reply: its numbers brought within what their fields mean,
// and then each product within what a product can hold. A pack that would show or grant a negative, an empty or an
// overflowing count of tokens is not offered, and nor is any product that holds more than the store ever sells.
TEST_F(StoreProducts, LeavesOutWhatALyingServerSellsThatNoProductCanHold) {
    auto reply = msg::fromJson<msg::GetStoreProductsReply>(R"({"store_products": {
        "coins_products": [{"sku": "tokenpack", "coins": 500}, {"sku": "tokenpack_b", "coins": -2147483648},
                           {"sku": "tokenpack_c", "coins": 0}, {"sku": "tokenpack_d", "coins": 100000000}],
        "other_products": [
            {"sku": "tokenpack_e", "quantity": 2147483647, "quantities": [2147483647]},
            {"sku": "tokenpack_f", "quantity": 10, "quantities": [-5]},
            {"sku": "tokenpack_g", "quantity": 10, "quantities": [25]},
            {"sku": "tokenpack_h", "token_price": -1, "quantity": 10},
            {"sku": "tokenpack_i", "quantity": 2147483647},
            {"sku": "bundle_a", "quantity": 3, "item_ids": [1002, 1], "quantities": [2, 50]},
            {"sku": "bundle_b", "quantity": 100000000, "item_ids": [1002, 1]},
            {"sku": "bundle_c", "quantity": -3, "item_ids": [1002]},
            {"sku": "rudoroda_c", "token_price": -2147483648}]}})");
    // Bounds come first and init second, as for a real reply. Clipping alone would not save
    // tokenpack_e: 9,999,999 times 9,999,999 is far beyond an int, so init still has to reject it.
    ReplyBounds::apply(reply);
    const LogCapture log;
    init(reply.store_products());

    std::vector<std::pair<std::string, int>> packs;
    for (const auto& pack : getTokenProducts()) packs.emplace_back(pack->SKU, pack->quantity);
    // A count past what a product can hold is brought to that, as a pack's tokens are.
    EXPECT_THAT(packs, ElementsAre(std::pair("tokenpack_g", 10), std::pair("tokenpack", 500),
                                   std::pair("tokenpack_d", 9'999'999), std::pair("tokenpack_i", 9'999'999)));
    EXPECT_EQ(getProductBySKU("bundle_a")->SKU, "bundle_a");
    // rudoroda_c was in the table before this reply, so finding nothing shows that a rejected
    // product doesn't fall back to its earlier entry.
    for (const char* sku : {"bundle_b", "bundle_c", "rudoroda_c"}) EXPECT_EQ(getProductBySKU(sku)->SKU, "") << sku;
    EXPECT_TRUE(log.contains("Left out of the store, as holding what no product can: tokenpack_b, tokenpack_c, "
                             "tokenpack_e, tokenpack_f, tokenpack_h, bundle_b, bundle_c, rudoroda_c"));
}

TEST_F(StoreProducts, ReportsTheContentsOfAMoneyPurchase) {
    serverSells();
    sendTokenEvent(getProductBySKU("tokenpack").get());
    sendTokenEvent(getProductBySKU("mixed").get());
    // Each kind of content gets its own event, with counts already multiplied by the product's
    // quantity. Tokens are reported before lives although item 0 precedes item 1 in the list.
    EXPECT_THAT(analytics(), ElementsAre("tokenpack 500 tokens/token_gain/purchase",
                                         testing::EndsWith(" 6 items/item_added/iap_money"),
                                         testing::EndsWith(" 2 items/item_added/iap_money"),
                                         "mixed 200 tokens/token_gain/purchase", "Life 8 items/item_added/iap"));
}

// The purchase is known to this device alone until the next report: while the disk is slow, neither the grant nor the
// balance shows, and once they do, a run killed then finds the purchase saved, and the tokens gone with it.
TEST_F(StoreProducts, ATokenPurchaseIsOnTheDiskBeforeItIsGranted) {
    using namespace PlayerItems;
    setBucks(1450);
    save();
    const auto balanceShown = count(GameEvents::BUCKS_UPDATED);
    // Declared outside the block because the callback fills it with what the disk held at the very
    // moment of the grant, and it is read after the disk has recovered.
    Value found;
    {
        const StalledDisk disk;
        bool bought = false;
        buyProduct("rudoroda_c", [&](bool success) {
            bought = success;
            found = storeOnDisk();
        });
        EXPECT_EQ(std::tuple(bought, *balanceShown), std::tuple(false, 0));
        stepFrames();
        EXPECT_EQ(std::tuple(bought, *balanceShown), std::tuple(true, 1));
    }
    // An assertion, not an expectation, because the bytes are dereferenced just below.
    ASSERT_TRUE(found["playerInfo"].bytes());
    // Memory is emptied first, so the 150 tokens (1450 less 1300) and the 10 items can only come
    // from the saved bytes.
    clear();
    load(*found["playerInfo"].bytes());
    EXPECT_EQ(std::tuple(getTokens(), getInventoryItemCount(1002)), std::tuple(150, 10));
    ASSERT_EQ(getPurchases().size(), 1u);
    EXPECT_EQ(getPurchases()[0].sku(), "rudoroda_c");
}
