// The dialogs of boosts and the offers of bundles and packs, by real taps against the game's own server.
#include "app/GameFixture.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/boosts/BoostScreensPort.h"
#include "pelmo/screens/store/StoreScreensPort.h"
#include "pelmo/screens/store/tokens/TokenShelf.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "server/Database.h"
#include "support/UiFixture.h"
#include "zeph/TimeSync.h"

using testing::ElementsAre;

namespace {

// Drives the boost dialogs, the bundles and the token store by tapping named elements, then checks
// which dialogs show and what the player holds. The fixture starts the game, waits for a server
// session and has helpers that write item counts into the server's database, fetch the player's
// info and answer the checkout page. A count written to the database reaches the client with the
// next fetch, so a test can make the two sides disagree on purpose.
constexpr int DOUBLE_POINTS = 10007;
constexpr int MULLIGAN = 1002;

class BoostsAndOffers : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start(8);
        // The helpers send messages to the server, so a session has to exist first; a failure here
        // keeps the test's body from running.
        ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
        advanceSeconds(8);
        Settings::setSeenInfo(Settings::INFO_POPUP_PERKSBUFFS);
    }

    // The client is not told.
    static void setServerCount(int itemID, int count) {
        // Selecting from accounts writes a row for each account there is, so no test needs to know
        // the player's ID.
        server::Database(platform::Files::dataDir() / "server")
            .run("REPLACE INTO inventory SELECT id, ?, ? FROM accounts", itemID, count);
    }

    // Writes first and fetches afterwards, so that server and client agree on the count when it
    // returns.
    static void give(int itemID, int count) {
        setServerCount(itemID, count);
        fetchPlayerInfo();
    }

    static void fetchPlayerInfo() {
        ServerGate::sendMessage(msg::GetPlayerInfo(), [](const ServerError*, const msg::GetPlayerInfoReply* reply) {
            PlayerItems::updateFromPlayerInfo(reply->player_info());
        });
        // The reply is handled while this time passes, so callers can rely on the new counts
        // straight away.
        advanceSeconds(1);
    }

    static bool shows(const char* name) { return static_cast<bool>(TolvanePelmo::GameStage->findChildByName(name)); }

    // Time passes on both sides of the tap, so that dialogs can open or close and replies can
    // arrive before the next step.
    static void tap(const char* name, double seconds = 2) {
        advanceSeconds(1.5);
        tapElement(name);
        advanceSeconds(seconds);
    }

    // The checkout page hangs on clips::Stage rather than on the game's stage, so it is pressed by
    // raw pointer events. The point used is the button's own origin in stage coordinates.
    static void answerCheckout(const char* button) {
        auto& overlay = clips::Stage::instance();
        const auto page = overlay.getChildByName("billingSheet").as<clips::Sprite>()->getChildAt(0).as<clips::Sprite>();
        const Point middle = page->part(std::string("inst_page.") + button)->localToGlobal({});
        overlay.pointerDown(middle);
        overlay.pointerUp(middle);
        advanceSeconds(10);
    }

    static void offer(const char* sku) {
        // The offer ends 3,600,000 milliseconds, one hour, after the server's present time, far
        // longer than a test lets pass.
        PlayerItems::setBundleOffers(1, sku, Date{toInt64(TolvanePelmo::ServerTime().currentTime()) + 3'600'000});
    }
};

TEST_F(BoostsAndOffers, RestartingARunningBuffAsksFirstAndUsesUpItsLine) {
    give(DOUBLE_POINTS, 2);
    PerkBuffDialog::open();
    tap("activate10007");
    EXPECT_TRUE(shows("running10007"));
    // One of the two is still held, but the line of the running buff takes the place of the owned
    // one.
    EXPECT_FALSE(shows("owned10007"));

    platform::Clock::advance(120'000);
    PerkBuffDialog::open();
    tap("activate10007");
    // A buff that already runs is not restarted without a question. The first button declines and
    // leaves the count at 1; the second accepts and uses up the last one.
    ASSERT_TRUE(SimpleTextDialogBase::isOpen());
    tap("inst_button1");
    EXPECT_EQ(PlayerItems::getInventoryItemCount(DOUBLE_POINTS), 1);
    tap("activate10007");
    tap("inst_button2");
    EXPECT_EQ(PlayerItems::getInventoryItemCount(DOUBLE_POINTS), 0);
    EXPECT_TRUE(shows("running10007"));
    EXPECT_FALSE(shows("owned10007"));
}

// Whatever the server wrote, the claim leaves a readable record behind.
class GiftData : public BoostsAndOffers, public testing::WithParamInterface<const char*> {};

TEST_P(GiftData, AGiftIsMarkedActivatedOnlyOnceTheServerHasStartedIt) {
    const auto gift = std::make_shared<msg::Notification>();
    gift->set_message_data(GetParam());
    // Parsing throws on unreadable data, so each check also proves that the record has become
    // valid JSON.
    const auto marked = [&](const char* key) { return Json::parseOrThrow(gift->message_data()).has(key); };
    int claims = 0;

    give(DOUBLE_POINTS, 1);
    // The client still believes it holds one while the server has none, so the activation below is
    // offered and then refused.
    setServerCount(DOUBLE_POINTS, 0);
    NewBuffRewardScreen::open(
        DOUBLE_POINTS, 1, {}, [&] { ++claims; }, gift);
    tap("inst_activate");
    // A refused start still counts as a claim: the callback runs once and the record says
    // "claimed", but not "activated".
    EXPECT_TRUE(marked("claimed"));
    EXPECT_FALSE(marked("activated"));
    ASSERT_TRUE(SimpleTextDialogBase::isOpen());
    SimpleTextDialogBase::closeOpenDialog();
    advanceSeconds(2);
    EXPECT_EQ(claims, 1);

    // Now both sides hold one, and the same gift can be activated after all. The counter runs on,
    // so the second claim makes it 2.
    give(DOUBLE_POINTS, 1);
    NewBuffRewardScreen::open(
        DOUBLE_POINTS, 1, {}, [&] { ++claims; }, gift);
    tap("inst_activate", 3);
    EXPECT_TRUE(marked("activated"));
    EXPECT_TRUE(PerkBuffManager::getActivePerkBuffByID(DOUBLE_POINTS));
    EXPECT_EQ(claims, 2);
    EXPECT_FALSE(shows("buffReward"));
}

// The records to start from are an empty object, an empty text, broken JSON and an array; only the
// first is an object that a key could be added to.
INSTANTIATE_TEST_SUITE_P(BoostsAndOffers, GiftData, testing::Values("{}", "", "{broken", "[1]"));

TEST_F(BoostsAndOffers, TheFirstAwardIntroducesBoostsAndAnItemIsExplainedOnce) {
    // The reward waits behind the introduction and appears once that has been dismissed.
    PerkBuffManager::awardBuff(DOUBLE_POINTS);
    EXPECT_FALSE(shows("buffReward"));
    tap("inst_button");
    EXPECT_FALSE(shows("boostsIntroduction"));
    EXPECT_TRUE(shows("buffReward"));

    EXPECT_TRUE(ItemInfoDialog::open(DOUBLE_POINTS));
    // The explanation is remembered for each item: a second call for the same one gives false,
    // while another item still opens.
    EXPECT_FALSE(ItemInfoDialog::open(DOUBLE_POINTS));
    EXPECT_TRUE(ItemInfoDialog::open(MULLIGAN));
    EXPECT_EQ(ItemInfoDialog::instance()->ItemID, MULLIGAN);
}

TEST_F(BoostsAndOffers, TheSavingRoundsDownAndSurvivesPacksWithoutASize) {
    const auto plus5 = InAppPurchase::getProductBySKU("plus5");
    ASSERT_EQ(plus5->quantity, 0);
    const int worth = 10 * plus5->tokenPrice();
    const auto bundle = make<InAppProduct>("test");
    bundle->quantity = 2;
    bundle->itemIDs = {1001, 999, 1001};
    bundle->quantities = {4};
    // A quantity missing from the list counts as 1, lines of the same item are merged, and the
    // bundle's own quantity multiplies the result: (4 + 1) * 2 = 10 of item 1001 and 1 * 2 = 2 of
    // item 999.
    const BundleUtils::Contents contents = BundleUtils::initProducts(bundle.get());
    EXPECT_THAT(contents, ElementsAre(BundleUtils::Item{1001, 10}, BundleUtils::Item{999, 2}));

    // Savings go down to a multiple of 5, below zero too: a price at 52 percent of the worth saves
    // 48, shown as 45, and one at 121 percent saves -21, shown as -25. The divisor of 10,000 is
    // 100 for the percentage and 100 for the tokens that make up one unit of price.
    for (const auto& [percentOfWorth, saving] : {std::pair{50, 50}, {52, 45}, {80, 20}, {120, -20}, {121, -25}}) {
        bundle->price = numberToText(worth * percentOfWorth / 10000.0);
        EXPECT_EQ(BundleUtils::saving(*bundle, contents), saving) << bundle->price;
    }
    // Item 999 adds nothing to the worth, and contents worth nothing give a saving of 0.
    EXPECT_EQ(BundleUtils::saving(*bundle, {{999, 1}}), 0);
}

TEST_F(BoostsAndOffers, ABundleIsIntroducedOnceSurvivesACancelAndIsWithdrawnWhenBought) {
    fetchPlayerInfo();
    offer("userbundle1");
    LocalStorage::setCanTriggerNewBundle(true);
    const int tokens = PlayerItems::getTokens();
    std::vector<bool> results;
    ASSERT_TRUE(BundleDialog_v2::introduce({.onPurchaseComplete = [&](bool success) { results.push_back(success); }}));
    // The offer still stands, but having been introduced once is enough to rule out a second time.
    EXPECT_FALSE(BundleDialog_v2::canIntroduce());

    // The dialog has to stay open after the cancel, or the second round would find no button to
    // tap. Each answer reports one result, so the order of the two matters below.
    for (const char* answer : {"inst_cancel", "inst_buy"}) {
        tap("inst_button");
        answerCheckout(answer);
    }
    EXPECT_THAT(results, ElementsAre(false, true));
    EXPECT_EQ(PlayerItems::getTokens(), tokens + 500);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(MULLIGAN), 3);
    // Buying clears the offer, so the same bundle cannot be offered again from it.
    EXPECT_EQ(PlayerItems::getBundleOfferSku(), "");
    EXPECT_FALSE(BundleDialog_v2::isShowing());
}

TEST_F(BoostsAndOffers, TheTokenStoreSellsTheBundleOnOffer) {
    offer("userbundle1");
    GetTokensDialog_v2::open();
    tap("buySpecialBundle");
    answerCheckout("inst_buy");
    EXPECT_EQ(PlayerItems::getInventoryItemCount(MULLIGAN), 3);
    EXPECT_EQ(PlayerItems::getBundleOfferSku(), "");
    EXPECT_FALSE(GetTokensDialog_v2::isShowing());
}

TEST_F(BoostsAndOffers, ABundleForTokensOutlivesTheStoreThatOfferedIt) {
    GameSettings::ShowSegmentBundleOnSmallTokenStore = false;
    PlayerItems::setPowerupStoreOffers(1);
    PlayerItems::setBucks(0);
    offer("rudoroda");
    bool told = false;
    GetTokensDialog_v2::open({.onTokenPurchaseComplete = [&](bool) { told = true; }});
    tap("buySpecialBundle");
    // The bundle costs tokens and the player has none, so a pack is bought first. The single
    // mulligan below shows that the bundle was then bought without another tap.
    tap("inst_purchaseBtn2");
    answerCheckout("inst_buy");
    EXPECT_EQ(PlayerItems::getInventoryItemCount(MULLIGAN), 1);
    EXPECT_EQ(PlayerItems::getBundleOfferSku(), "");
    // The callback belongs to the store that was opened first, and the purchase made on behalf of
    // the bundle does not report to it.
    EXPECT_FALSE(told);
}

// A pack whose tokens come to the price of the power-up that the store was opened for exactly is sold with it, and buys
// it with them.
TEST_F(BoostsAndOffers, APackOfExactlyThePriceBuysThePowerUpWithIt) {
    constexpr int BULLSEYE = 1010;
    PlayerItems::setPowerupStoreOffers(1);
    PlayerItems::setBucks(0);
    const Ref<InAppProduct> wanted = InAppPurchase::getProductBySKU("bullseye");
    // Chosen after the offers and the balance are set, because its slots have to match those of
    // the store that opens below.
    const TokenShelf shelf = TokenShelf::choose(wanted);
    // A slot's tokens are those left over once the item is paid for, so 0 marks the pack that
    // comes to exactly its price.
    const auto exact = std::ranges::find_if(
        shelf.slots, [&](const TokenShelf::Slot& slot) { return slot.item == wanted && slot.tokens == 0; });
    ASSERT_NE(exact, shelf.slots.end()) << "no pack of " << wanted->tokenPrice() << " tokens is sold with it";
    const int before = PlayerItems::getInventoryItemCount(BULLSEYE);
    InAppPurchase::buyProduct("bullseye", {});
    advanceSeconds(1);
    ASSERT_TRUE(GetTokensDialog_v2::isShowing());
    // The store numbers its buttons like the shelf's slots, so the slot's index names the button.
    tap(("inst_purchaseBtn" + std::to_string(exact - shelf.slots.begin())).c_str());
    answerCheckout("inst_buy");
    EXPECT_EQ(PlayerItems::getInventoryItemCount(BULLSEYE), before + 1);
    EXPECT_EQ(PlayerItems::getTokens(), 0);
}

TEST_F(BoostsAndOffers, ATileSellsThePackOfThePlayersTier) {
    PlayerItems::setPowerupStoreOffers(0);
    // Enough for the first tile but not for the second, whose tap opens the token store instead.
    // The first gives 4 mulligans and leaves 30, so it costs 570.
    PlayerItems::setBucks(600);
    StoreInHoleBottomDialogFullscreenTiered_v2::open(MULLIGAN);
    tap("inst_BuyButton2");
    ASSERT_TRUE(GetTokensDialog_v2::isShowing());
    GetTokensDialog_v2::dialog()->close();

    tap("inst_BuyButton1", 0.5);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(MULLIGAN), 4);
    EXPECT_EQ(PlayerItems::getTokens(), 30);
    EXPECT_FALSE(StoreInHoleBottomDialogFullscreenTiered_v2::isShowing());
}

} // namespace

// The bonus badge of a bundle promises what its list of contents names last; a bundle without one lists only its items.
TEST_F(BoostsAndOffers, ABundlesListNamesTheBonusThatItsBadgeShows) {
    fetchPlayerInfo();
    const auto product = InAppPurchase::getProductBySKU("tokenpack_e");
    ASSERT_TRUE(product);
    const msg::PerkBuff* bonus = BundleUtils::instantBonus(*product);
    ASSERT_TRUE(bonus);
    const auto lines = ClipLayout::createClip("link_bundle_upsell_items");
    const auto group = lines->clip("inst_bundleItemGroup");
    // Reads every child of the group, so the comparisons below also fail on a line too many.
    const auto texts = [&] {
        std::vector<std::string> written;
        written.reserve(static_cast<size_t>(group->numChildren()));
        for (int line = 0; line < group->numChildren(); ++line)
            written.push_back(
                group->field("inst_bundleLineItem" + std::to_string(line) + ".inst_itemDescription")->text());
        return written;
    };
    const BundleUtils::Contents contents = BundleUtils::initProducts(product.get());
    // A count reads as the language writes its other counts.
    LocalizedStrings::init("de-DE");
    BundleUtils::writeLines(*group, contents, {}, bonus);
    EXPECT_THAT(texts(), ElementsAre("Jetons x2.400", "Sofort-Zi-Raroviz!"));
    LocalizedStrings::init("en-US");
    BundleUtils::writeLines(*group, contents, {}, bonus);
    EXPECT_THAT(texts(), ElementsAre("Tokens x2,400", "Instant Ri-Zarid!"));
    // The group still holds the bonus line from the call before, so this also checks that writing
    // without a bonus takes it away.
    BundleUtils::writeLines(*group, contents);
    EXPECT_THAT(texts(), ElementsAre("Tokens x2,400"));
}
