// The dialogs that give and sell tickets end, whatever happens to the tickets or the event meanwhile.
#include "messages/proto/store.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/store/GetMoreLives.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/tournament/NewTournamentTicketsGrant.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "support/UiFixture.h"

namespace {

class TicketDialogs : public WithPlayer<WithUi<ClientFixture>> {
protected:
    TicketDialogs() {
        Alerts::plug(alerts);
        InAppPurchase::init(msg::fromJson<msg::StoreProducts>(R"({"other_products": [{"sku": "tickets-refill"}]})"));
        TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "start": 1, "end": 2100000000, "strings": {},
            "mode_thresholds": [1], "ticket_cap": 10, "ticket_refill": 150}])"));
    }

    static void endEvent() { TournamentEvent::init(Value::Array()); }

    DialogAlerts alerts;
};

// A price of thousands of tokens reads grouped on the screens that sell for tokens, as the stores and the top bar
// write such numbers: the refill of tickets and the refill of lives.
TEST_F(TicketDialogs, APriceOfThousandsOfTokensReadsGrouped) {
    InAppPurchase::init(msg::fromJson<msg::StoreProducts>(R"({"other_products": [
        {"sku": "tickets-refill"}, {"sku": "lives-fill", "item_ids": [1], "token_price": 1500}]})"));
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "start": 1, "end": 2100000000, "strings": {},
        "mode_thresholds": [1], "ticket_cap": 10, "ticket_refill": 1500}])"));
    PlayerItems::setTickets(1);
    PlayerItems::removeLifeForHole();
    const std::vector<std::pair<const char*, std::function<Ref<DialogBase>()>>> screens{
        {"tickets", [] { return NewTournamentGetMoreTickets::createAndShowUnique(); }},
        {"lives",
         [] {
             const auto store = make<GetMoreLives>();
             store->show();
             return store;
         }},
    };
    for (const auto& [name, show] : screens) {
        SCOPED_TRACE(name);
        const Ref<DialogBase> screen = show();
        advanceSeconds(1.5);
        std::vector<std::string> texts;
        for (const DrawnText& drawn : drawnTexts(screen)) texts.push_back(drawn.text);
        EXPECT_THAT(texts, testing::Contains("1,500"));
        EXPECT_THAT(texts, testing::Not(testing::Contains(testing::HasSubstr("1500"))));
        DialogBase::closeAll();
        advanceSeconds(1);
    }
}

TEST_F(TicketDialogs, TheRefillCompletesOnceAndChargesOnlyForTicketsGained) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        int tickets, tokens;
    };
    const Case cases[] = {
        {"bought", [] {}, 10, 50},
        {"too few tokens", [] { PlayerItems::removeBucks(100); }, 1, 100},
        {"filled up by itself", [] { PlayerItems::setTickets(10); }, 10, 200},
        {"event over", &endEvent, 1, 200},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PlayerItems::addBucks(200 - PlayerItems::getTokens());
        PlayerItems::setTickets(1);
        int completions = 0;
        NewTournamentGetMoreTickets::createAndShowUnique()->callOnComplete([&] { ++completions; });
        EXPECT_FALSE(NewTournamentGetMoreTickets::createAndShowUnique());
        advanceSeconds(1.5);
        each.meanwhile();
        tapElement("inst_buyButton");
        advanceSeconds(2);

        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(DialogBase::isActive());
        EXPECT_EQ(PlayerItems::getTickets(), each.tickets);
        EXPECT_EQ(PlayerItems::getTokens(), each.tokens);
    }
}

// A store that does not sell the refill, as one whose record of it was left out, refuses at once: the dialog ends
// instead of asking it again and again.
TEST_F(TicketDialogs, ARefillThatTheStoreDoesNotSellEndsTheDialog) {
    InAppPurchase::init(msg::fromJson<msg::StoreProducts>(R"({"other_products": []})"));
    PlayerItems::addBucks(200 - PlayerItems::getTokens());
    PlayerItems::setTickets(1);
    int completions = 0;
    NewTournamentGetMoreTickets::createAndShowUnique()->callOnComplete([&] { ++completions; });
    advanceSeconds(1.5);
    tapElement("inst_buyButton");
    advanceSeconds(2);

    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(DialogBase::isActive());
    EXPECT_EQ(PlayerItems::getTickets(), 1);
    EXPECT_EQ(PlayerItems::getTokens(), 200);
}

// The token store that a refill short of tokens opens closes with what the player bought there: exactly the price buys
// the refill, and a token short of it ends the dialog.
TEST_F(TicketDialogs, TokensBoughtForTheRefillBuyItOnceTheyReachItsPrice) {
    struct TokenStore : StoreScreens {
        void showTokenStoreFor(const Ref<InAppProduct>& /*product*/, const Callback<bool>& onClose) override {
            closing = onClose.retained();
        }
        Callback<bool> closing;
    } store;
    StoreScreens::plug(store);
    const std::tuple<int, int, int> cases[] = {{150, 10, 0}, {149, 1, 149}};
    for (const auto& [bought, tickets, tokens] : cases) {
        PlayerItems::addBucks(100 - PlayerItems::getTokens());
        PlayerItems::setTickets(1);
        NewTournamentGetMoreTickets::createAndShowUnique();
        advanceSeconds(1.5);
        tapElement("inst_buyButton");
        ASSERT_TRUE(store.closing);
        PlayerItems::addBucks(bought - PlayerItems::getTokens());
        store.closing.callOnce(false);
        advanceSeconds(2);

        EXPECT_FALSE(DialogBase::isActive()) << bought;
        EXPECT_EQ(std::tuple(PlayerItems::getTickets(), PlayerItems::getTokens()), std::tuple(tickets, tokens))
            << bought;
    }
}

TEST_F(TicketDialogs, AGrantWhoseEventEndedInTheQueueLetsTheQueueGoOn) {
    make<NewTournamentTicketsGrant>(5)->queue();
    make<NewTournamentGetMoreTickets>()->queue();
    endEvent();
    NewDialogQueue::unsuspendQueue();
    advanceSeconds(1.5);
    EXPECT_FALSE(DialogBase::isActive<NewTournamentGetMoreTickets>());

    EXPECT_TRUE(alerts.closeSimpleDialog());
    advanceSeconds(1.5);
    EXPECT_TRUE(DialogBase::isActive<NewTournamentGetMoreTickets>());
}

} // namespace
