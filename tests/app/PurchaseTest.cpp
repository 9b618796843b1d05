// Purchases with money, through the billing stand-in and the real server, and the dialogs that start them.
#include "app/GameFixture.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/app/Pause.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/SocialAccount.h"
#include "pelmo/screens/store/CounterFlight.h"
#include "pelmo/screens/store/StoreScreensPort.h"
#include "pelmo/screens/store/TestIAPDialog.h"
#include "pelmo/screens/store/purchase/PurchaseReport.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/clips/Stage.h"
#include "platform/services/BillingLedger.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"
#include "zeph/TimeMan.h"

#include <fmt/format.h>

using platform::Billing;
using testing::ElementsAre;
using testing::ElementsAreArray;
namespace Ledger = platform::BillingLedger;

class Purchases : public GameFixture {
protected:
    void signIn() {
        start(8);
        ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
        advanceSeconds(2);
        PlayerItems::clearDeltaTokens();
        tokensBefore = PlayerItems::getTokens();
    }

    void buy(const char* sku) {
        InAppPurchase::buyProduct(sku, [this](bool success) { outcomes.push_back(success); });
        advanceSeconds(2);
    }

    static Ref<clips::DisplayObject> sheet() { return clips::Stage::instance().getChildByName("billingSheet"); }

    static void pressOnSheet(const char* button) {
        const auto page = sheet().as<clips::Sprite>()->getChildAt(0).as<clips::Sprite>();
        const Point middle = page->find(std::string("inst_page.") + button)->localToGlobal({});
        clips::Stage::instance().pointerDown(middle);
        clips::Stage::instance().pointerUp(middle);
    }

    static void answerSheet(const char* button) {
        pressOnSheet(button);
        advanceSeconds(4);
    }

    int gained() const { return PlayerItems::getTokens() - tokensBefore; }

    // Of the texts drawn in that element, in drawing order.
    static std::vector<std::string> textsOf(const char* name) {
        std::vector<std::string> texts;
        const std::function<void(const GlimElement&)> collect = [&](const GlimElement& element) {
            if (const auto* text = dynamic_cast<const GlimTextRendered*>(&element)) texts.push_back(text->text());
            if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
                for (const auto& child : container->children()) collect(*child);
            }
        };
        if (const auto element = TolvanePelmo::GameStage->findChildByName(name)) collect(*element);
        return texts;
    }

    int tokensBefore = 0;
    std::vector<bool> outcomes;
};

// Not being logged in is no failure to connect: the message that says so is titled as logging in, whether a guest's
// purchase with money asks for it, or a sign-in that has no login to go by.
TEST_F(Purchases, NotBeingLoggedInIsToldUnderTheTitleOfLoggingIn) {
    // The title, and the texts.
    const auto told = [] {
        const auto dialog = DialogBase::currentDialog();
        const auto title = dialog ? dialog->getChildByName("background") : nullptr;
        std::vector<std::string> texts{title ? title->label() : std::string()};
        if (dialog) {
            for (const DrawnText& text : drawnTexts(dialog)) texts.push_back(text.text);
        }
        return texts;
    };
    // Before the hole from which a guest has an account of its own, the server signs no guest in.
    start(3);
    ASSERT_TRUE(TolvanePelmo::netAvailable());
    buy("tokenpack_b");
    EXPECT_THAT(told(), ElementsAre(L["LOGIN"], testing::_, L["NOT_LOGGED_IN_PURCHASE_TEXT"], L["OKAY"]))
        << "a guest's purchase";
    DialogBase::closeAll();
    advanceSeconds(1);

    // No login at all, not even a guest's.
    struct NoLogin : SocialAccount {
        bool canSignIn() override { return false; }
    } noLogin;
    SocialAccount::plug(noLogin);
    ServerGate::serverSignIn({}, true);
    advanceSeconds(1);
    EXPECT_THAT(told(), ElementsAre(L["LOGIN"], testing::_, L["YOUR_NOT_LOGGED_IN"], L["OKAY"]))
        << "a sign-in without a login";
}

TEST_F(Purchases, EveryEndingGivesInputBack) {
    signIn();
    buy("tokenpack");
    EXPECT_FALSE(TolvanePelmo::GameStage->interactive());
    answerSheet("inst_cancel");
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());

    for (const auto fault : {Billing::Fault::PurchaseFails, Billing::Fault::NeverAnswers}) {
        Billing::fault = fault;
        buy("tokenpack");
        advanceSeconds(fault == Billing::Fault::NeverAnswers ? 60 : 2);
        EXPECT_TRUE(TolvanePelmo::GameStage->interactive());
    }
    EXPECT_EQ(gained(), 0);

    Billing::fault = Billing::Fault::None;
    buy("tokenpack");
    answerSheet("inst_buy");
    EXPECT_THAT(outcomes, ElementsAre(false, false, false, true));
    EXPECT_EQ(gained(), 100);
    EXPECT_TRUE(Ledger::owned().empty());
}

// The pause dialog would stop the clock that gives input back, and then could not be tapped itself.
TEST_F(Purchases, ASuspendBeforeInputIsBackLeavesAHoleWithoutItsPauseDialog) {
    struct Board : HoleInPlay {
        bool inProgress() override { return true; }
    } board;
    signIn();
    HoleInPlay::plug(board);
    buy("tokenpack");
    const auto page = sheet().as<clips::Sprite>()->getChildAt(0).as<clips::Sprite>();
    const Point cancel = page->find("inst_page.inst_cancel")->localToGlobal({});
    clips::Stage::instance().pointerDown(cancel);
    clips::Stage::instance().pointerUp(cancel);
    advanceSeconds(0.1);
    ASSERT_FALSE(TolvanePelmo::GameStage->interactive());

    platform::setActive(false);
    advanceSeconds(1);
    platform::setActive(true);
    advanceSeconds(4);
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_TRUE(screens.opened.empty() || screens.opened.back() != "pause");

    platform::setActive(false);
    EXPECT_EQ(screens.opened.back(), "pause") << "once the purchase is over";
    platform::setActive(true);
}

// As from a store opened over a hole's pause dialog, which stops the game clock.
TEST_F(Purchases, InputComesBackWhileTheGameIsPaused) {
    signIn();
    Pause::onGamePause();
    buy("tokenpack");
    answerSheet("inst_cancel");
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());
    EXPECT_THAT(outcomes, ElementsAre(false));
    Pause::onGameResume();
}

// The end of a hole clears every timed call, and then the clock's listeners: a purchase under way through one, or two,
// still ends and gives input back, whether its answer has come or the service never answers.
TEST_F(Purchases, InputComesBackThoughAHoleEndsOnTheWay) {
    const auto holeEnds = [] {
        TimeMan::clearAllCalls();
        TimeMan::clearAllListeners(false);
    };
    signIn();
    buy("tokenpack");
    pressOnSheet("inst_cancel");
    advanceSeconds(0.1);
    ASSERT_FALSE(TolvanePelmo::GameStage->interactive());
    holeEnds();
    advanceSeconds(4);
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());

    Billing::fault = Billing::Fault::NeverAnswers;
    buy("tokenpack");
    holeEnds();
    advanceSeconds(1);
    holeEnds();
    advanceSeconds(61);
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());
    Billing::fault = Billing::Fault::None;
    EXPECT_THAT(outcomes, ElementsAre(false, false));
}

TEST_F(Purchases, AnOrderIsGrantedOnceHoweverOftenItIsReported) {
    signIn();
    Billing::fault = Billing::Fault::ConsumeFails;
    buy("tokenpack");
    answerSheet("inst_buy");
    ASSERT_TRUE(Ledger::owns("pelmo.tokenpack"));

    Billing::fault = Billing::Fault::None;
    buy("tokenpack");
    advanceSeconds(2);
    EXPECT_THAT(outcomes, ElementsAre(true, true));
    EXPECT_EQ(gained(), 100);
    EXPECT_TRUE(Ledger::owned().empty());
}

// As when an inventory lists a purchase whose first report has not been answered yet, and one taken before it was
// consumed lists it once more.
TEST_F(Purchases, APurchaseListedAgainWhileItsReportOrItsConsumptionIsUnderWayIsSentAndConsumedOnce) {
    signIn();
    const LogCapture log;
    const Billing::Purchase purchase = Ledger::add("pelmo.tokenpack");
    for (int report = 0; report < 2; ++report) {
        PurchaseReport::send(purchase, "", [this](PurchaseReport::Outcome outcome) {
            outcomes.push_back(outcome == PurchaseReport::Outcome::Delivered);
        });
    }
    advanceSeconds(2);
    PurchaseReport::send(purchase, "", [this](PurchaseReport::Outcome outcome) {
        outcomes.push_back(outcome == PurchaseReport::Outcome::Delivered);
    });
    advanceSeconds(2);
    EXPECT_THAT(outcomes, ElementsAre(true, true, true));
    EXPECT_EQ(gained(), 100);
    EXPECT_TRUE(Ledger::owned().empty());
    EXPECT_FALSE(log.contains("Consume item failed"));
}

TEST_F(Purchases, OnlyTheSignedDataCounts) {
    signIn();
    const Billing::Purchase genuine = Ledger::add("pelmo.tokenpack");
    Billing::Purchase altered = genuine;
    altered.data.insert(altered.data.find("tokenpack") + 9, "_g");
    Billing::Purchase mislabelled = genuine;
    mislabelled.vendorID = "pelmo.tokenpack_g";
    for (const Billing::Purchase& purchase : {altered, mislabelled}) {
        PurchaseReport::send(purchase, {}, [this](PurchaseReport::Outcome outcome) {
            outcomes.push_back(outcome == PurchaseReport::Outcome::Delivered);
        });
        advanceSeconds(8);
    }
    EXPECT_THAT(outcomes, ElementsAre(false, true));
    EXPECT_EQ(gained(), 100);
}

TEST_F(Purchases, APaidPurchaseWaitsForALateServiceAndDecidesNoOther) {
    Billing::fault = Billing::Fault::StartsLate;
    const Billing::Purchase owned = Ledger::add("pelmo.tokenpack_b");
    signIn();
    InAppPurchase::buyProduct("tokenpack");
    advanceSeconds(1);
    EXPECT_EQ(gained(), 0);

    Billing::fault = Billing::Fault::None;
    InAppPurchase::startBillingService();
    advanceSeconds(5);
    EXPECT_EQ(gained(), 210);
    EXPECT_FALSE(TolvanePelmo::GameStage->interactive()) << "the running purchase has ended";
    answerSheet("inst_cancel");

    InAppPurchase::startBillingService();
    advanceSeconds(1);
    EXPECT_FALSE(sheet()) << "a purchase that nobody asked for";
    EXPECT_TRUE(log.contains("purchase : pelmo.tokenpack_b"));
    EXPECT_FALSE(log.contains(owned.signature));
    EXPECT_FALSE(log.contains(owned.data));
}

TEST_F(Purchases, TheShelfFitsTheTierAndWhatIsWanted) {
    signIn();
    const struct {
        int tier;
        int tokens;
        const char* wanted;
        std::vector<std::string> slots;
    } cases[] = {
        {-1, 0, nullptr, {"210", "550", "2400"}},
        {2, 0, nullptr, {"210", "550", "1150", "2400", "6500"}},
        {-1, 100, "rudoroda_b", {"550", "1150", "2400"}},
        {-1, 0, "rudoroda_f", {"2400", "6500", "14000"}},
        {2, 0, "rudoroda", {"210", "60 rudoroda", "400 rudoroda", "580 rudoroda_b", "1100 rudoroda_c"}},
    };
    for (const auto& [tier, tokens, wanted, slots] : cases) {
        PlayerItems::setPowerupStoreOffers(tier);
        PlayerItems::setBucks(tokens);
        std::vector<std::string> shown;
        for (const auto& slot : TokenShelf::choose(wanted ? InAppPurchase::getProductBySKU(wanted) : nullptr).slots) {
            shown.push_back(fmt::format("{}{}", slot.tokens, slot.item ? " " + slot.item->SKU : ""));
        }
        EXPECT_THAT(shown, ElementsAreArray(slots));
    }
}

TEST_F(Purchases, AnAnnouncementClosesOnTheTrueBalanceWithCoinsOrWithout) {
    signIn();
    PlayerItems::setBucks(507);
    int closed = 0;
    const Callback<> onClose = [&closed] { ++closed; };
    const Ref<NewDialogBase> dialogs[] = {make<OfflineTokensDialog>(1, onClose), make<OfflineTokensDialog>(7, onClose),
                                          make<NewFeatureTokens>(onClose)};
    for (const auto& dialog : dialogs) {
        dialog->show();
        advanceSeconds(1);
        tapElement("inst_button");
        EXPECT_LT(NotificationStrip::instance()->getTokenValue(), 507);
        advanceSeconds(6);
        EXPECT_EQ(std::exchange(closed, 0), 1);
        EXPECT_EQ(NotificationStrip::instance()->getTokenValue(), 507);
    }
}

TEST_F(Purchases, TokensCreditedWhileAwayNameOneTokenWhenThereIsOne) {
    const struct {
        const char* locale;
        int tokens;
        const char* text;
    } announcements[] = {
        {"en-US", 1, "you earned 1 token!"},       {"de-DE", 1, "hast Du 1 Jeton verdient!"},
        {"es-ES", 1, "¡has ganado 1 ficha!"},      {"fr-FR", 1, "tu as gagné 1 jeton\u00a0!"},
        {"it-IT", 1, "hai guadagnato 1 gettone!"}, {"es-ES", 2, "¡has ganado 2 fichas!"},
    };
    signIn();
    for (const auto& [locale, tokens, text] : announcements) {
        LocalizedStrings::init(locale);
        const auto dialog = make<OfflineTokensDialog>(tokens);
        dialog->show();
        advanceSeconds(1);
        std::vector<std::string> shown;
        std::vector<Ref<GlimElement>> parts{dialog};
        while (!parts.empty()) {
            const auto part = parts.back();
            parts.pop_back();
            // Words baked into a component's picture tell them in its label.
            if (!part->visible()) continue;
            shown.push_back(part->label());
            if (const auto container = part.as<GlimElementContainer>())
                parts.insert(parts.end(), container->children().begin(), container->children().end());
        }
        EXPECT_THAT(shown, testing::Contains(testing::HasSubstr(text))) << locale;
        dialog->close();
        advanceSeconds(2);
    }
    LocalizedStrings::init("en-US");
}

TEST_F(Purchases, TheTokenIntroCountsFromNothingToABalanceThatGrewWhileItWaited) {
    signIn();
    PlayerItems::setBucks(300);
    const auto intro = make<NewFeatureTokens>();
    PlayerItems::setBucks(500);
    intro->show();
    advanceSeconds(1);
    tapElement("inst_button");
    EXPECT_EQ(NotificationStrip::instance()->getTokenValue(), 0);
    advanceSeconds(6);
    EXPECT_FALSE(intro->stage());
    EXPECT_EQ(NotificationStrip::instance()->getTokenValue(), 500);
}

// A store stays locked while what it sold flies to the top bar, and closes when it has landed. A hole's end, which
// clears the game clock's calls and tweens, comes as the first flies: the rest land at once, the counter shows them all
// and the store closes.
TEST_F(Purchases, AStoreClosesOnItsFlightThoughAHoleEndsAsItFlies) {
    signIn();
    const struct {
        const char* name;
        Callback<> buy;
        std::function<bool()> showing;
        // What the top bar counts, and what the player has.
        std::function<int()> counted;
        std::function<int()> held;
    } stores[] = {
        {"tokens",
         [] {
             GetTokensDialog_v2::open({});
             advanceSeconds(1);
             tapElement("inst_purchaseBtn0");
             advanceSeconds(0.5);
             pressOnSheet("inst_buy");
         },
         [] { return static_cast<bool>(GetTokensDialog_v2::dialog()); },
         [] { return NotificationStrip::instance()->getTokenValue(); }, &PlayerItems::getTokens},
    };
    const Ref<GlimElementContainer> top = TolvanePelmo::GameStage->getLayerTop();
    for (const auto& [name, buy, showing, counted, held] : stores) {
        SCOPED_TRACE(name);
        PlayerItems::setBucks(1000);
        advanceSeconds(1);
        const int before = held();
        buy();
        const auto flying = [&top] {
            return std::ranges::any_of(top->children(), [](const Ref<GlimElement>& child) {
                return dynamic_cast<const GlimImage*>(child.get()) != nullptr;
            });
        };
        ASSERT_TRUE(runUntil(flying)) << "nothing flew";
        TimeMan::clearAllCalls();
        TimeMan::clearAllListeners(false);
        advanceSeconds(3);
        EXPECT_FALSE(showing());
        EXPECT_NE(held(), before);
        EXPECT_EQ(counted(), held());
        EXPECT_FALSE(flying());
    }
}

TEST_F(Purchases, TheLivesStoreTakesTapsAgainWhenARefillForMoneyFails) {
    signIn();
    msg::OtherStoreProduct forMoney;
    forMoney.set_google_id("refill");
    InAppPurchase::getProductBySKU(InAppPurchase::SKU_LIVES_FILL)->update(forMoney);
    PlayerItems::removeLives(2);
    const auto store = make<GetMoreLives>();
    store->show();
    advanceSeconds(1);
    tapElement("inst_refillButton");
    EXPECT_FALSE(store->interactive());
    advanceSeconds(4);
    EXPECT_TRUE(GetMoreLives::isShowing());
    EXPECT_TRUE(store->interactive());
}

TEST_F(Purchases, TheTestStoreMarksASecondPackOfASkuWhateverItsCharacters) {
    signIn();
    GameSettings::TestIAPSkus = {R"({"sku": "tokenpack[(", "name": "TOKENS"})",
                                 R"({"sku": "tokenpack[(_b", "name": "TOKENS"})", R"({"sku": "*+", "name": ""})",
                                 R"({"sku": "*+_c", "name": "LIVES"})", R"({"sku": "tokenpack", "name": "TOKENS"})"};
    TestIAPDialog::open();
    advanceSeconds(3);
    // Each row is its price and its name; an unpriced SKU can still be tried.
    EXPECT_THAT(textsOf("testStore"), ElementsAre("Not Available", "TOKENS", "Not Available", "TOKENS B",
                                                  "Not Available", "LIVES B", "$0.99", "TOKENS"));
}

// The test store's page is as tall as its rows: a short list leaves no more than a row's room empty beneath it, and a
// list long enough to scroll keeps the whole page.
TEST_F(Purchases, TheTestStoresPageEndsUnderItsLastRow) {
    constexpr double ROW = 92;
    signIn();
    double wholePage = 0;
    for (const int rows : {7, 1, 2, 4}) {
        SCOPED_TRACE(rows);
        GameSettings::TestIAPSkus.clear();
        for (int row = 0; row < rows; ++row) {
            GameSettings::TestIAPSkus.push_back(fmt::format(R"({{"sku": "tokenpack{}", "name": "TOKENS"}})", row));
        }
        TestIAPDialog::open();
        advanceSeconds(3);
        const auto store = TolvanePelmo::GameStage->findChildByName("testStore");
        ASSERT_TRUE(store);
        const auto page = store.as<GlimElementContainer>()->findChildByName("background");
        const auto list = store.as<GlimElementContainer>()->findChildByName("rows");
        ASSERT_TRUE(page && list);
        const Rect pageBox = picturesOf(page), listBox = picturesOf(list);
        ASSERT_GT(listBox.height, 0) << "no rows";
        if (rows > 4) {
            wholePage = pageBox.height;
        } else {
            EXPECT_GT(pageBox.bottom(), listBox.bottom());
            EXPECT_LT(pageBox.bottom() - listBox.bottom(), ROW) << "empty page under the last row";
            EXPECT_LT(pageBox.height, wholePage);
        }
        tapElement("inst_backToMap");
        advanceSeconds(1);
    }
    GameSettings::TestIAPSkus.clear();
}

TEST_F(Purchases, AnAlteredReceiptGrantsNothingAndSaysSo) {
    signIn();
    Ledger::add("pelmo.tokenpack");
    // The same receipt under an order id of its own, as if it were a second purchase.
    const platform::Path ledger = platform::Files::dataDir() / "billing" / "ledger.json";
    std::string entries = platform::Files::readText(ledger).value_or("");
    const size_t orderID = entries.find("orderId");
    ASSERT_NE(orderID, std::string::npos);
    entries.insert(entries.find(R"(\")", orderID + 9) + 2, "0");
    platform::Files::write(ledger, viewAsBytes(entries));

    InAppPurchase::buyProduct("tokenpack", [this](bool success) { outcomes.push_back(success); });
    advanceSeconds(1.2);
    EXPECT_THAT(textsOf("gopherSign"), ElementsAre("PURCHASE COULD NOT BE COMPLETED."));
    advanceSeconds(2);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(gained(), 0);
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());
}

// The network goes while the store has the money and the server has not heard of it: the player is told, and the next
// sign-in delivers the purchase.
TEST_F(Purchases, APurchaseWhoseReportCannotGetThroughIsDeliveredAfterTheNextSignIn) {
    signIn();
    buy("tokenpack");
    platform::Http::setOffline(true);
    answerSheet("inst_buy");
    advanceSeconds(10);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(gained(), 0);
    EXPECT_TRUE(Ledger::owns("pelmo.tokenpack"));
    EXPECT_TRUE(TolvanePelmo::GameStage->interactive());

    platform::Http::setOffline(false);
    ServerGate::disconnect();
    bool signedIn = false;
    ServerGate::ensureSignedIn([&](bool success) { signedIn = success; });
    ASSERT_TRUE(runUntil([&] { return signedIn; }));
    advanceSeconds(4);
    EXPECT_EQ(gained(), 100);
    EXPECT_TRUE(Ledger::owned().empty());
    EXPECT_THAT(outcomes, ElementsAre(false));
}

// The answer to a request confirms what the request carried; a purchase made while it was under way is still to be
// reported, and is, with the next request.
TEST_F(Purchases, ATokenPurchaseMadeWhileTheGameDataIsAskedForIsReportedAfterwards) {
    signIn();
    // Holes rebuilt from the device's results pay nothing on a server that lost none: three packs pay for the items.
    for (int pack = 0; pack < 3; ++pack) {
        buy("tokenpack");
        answerSheet("inst_buy");
    }
    tokensBefore = PlayerItems::getTokens();
    const int shufflesBefore = PlayerItems::getInventoryItemCount(1005);
    // Both of use at the player's hole, where the server sells them.
    const int price = InAppPurchase::getProductBySKU("rudoroda")->tokenPrice() +
                      InAppPurchase::getProductBySKU("shuffle")->tokenPrice();
    ASSERT_GE(tokensBefore, price);
    InAppPurchase::buyProduct("rudoroda");
    bool answered = false;
    GameData::getGameDataFromServer([&] { answered = true; });
    InAppPurchase::buyProduct("shuffle");
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_EQ(PlayerItems::getTokens(), tokensBefore - price);
    ASSERT_EQ(PlayerItems::getPurchases().size(), 1u);
    EXPECT_EQ(PlayerItems::getPurchases()[0].sku(), "shuffle");

    answered = false;
    GameData::getGameDataFromServer([&] { answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_EQ(PlayerItems::getTokens(), tokensBefore - price);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(1005), shufflesBefore + 1);
    EXPECT_TRUE(PlayerItems::getPurchases().empty());

    // A hole that starts meanwhile confirms the same escrow first; the answer takes nothing more off.
    const int left = PlayerItems::getTokens() - InAppPurchase::getProductBySKU("shuffle")->tokenPrice();
    InAppPurchase::buyProduct("shuffle");
    answered = false;
    GameData::getGameDataFromServer([&] { answered = true; });
    PlayerItems::clearEscrow(false, true);
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_EQ(PlayerItems::getTokens(), left);
    EXPECT_TRUE(PlayerItems::getPurchases().empty());
}

TEST(CounterFlight, ManyTokensFlyInGroups) {
    EXPECT_EQ(CounterFlight::groupTokens(39), std::vector(39, 1));
    std::vector<int> expected(20, 61);
    expected.push_back(14);
    EXPECT_EQ(CounterFlight::groupTokens(1234), expected);
    EXPECT_TRUE(CounterFlight::groupTokens(0).empty());
}
