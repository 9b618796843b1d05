// What the game offers for tokens at each stage of the map, against what a server sells a player who stands there.
#include "app/GameFixture.h"
#include "messages/Codec.h"
#include "messages/Frames.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "server/Call.h"
#include "server/Player.h"
#include "server/Service.h"
#include "server/features/Results.h"

#include <algorithm>

namespace {

// A server of its own, with one player on it whom the test brings along the map beside the game's.
class SellingServer {
public:
    SellingServer()
        : _service(options()) {
        msg::SignIn request;
        request.set_method(msg::SignIn::ZEZE);
        request.set_fbuid("ann");
        request.set_auth_key("ann-secret");
        const auto reply = ask<msg::SignInReply>(request);
        _header.sessionId = static_cast<uint32_t>(reply.session_id());
        _header.sessionKey = static_cast<uint32_t>(reply.session_key());
    }

    int currentHole() { return ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info().current_hole(); }

    void win(int holeId, int score) {
        _service.transact([&](server::Call& call) {
            server::recordResult(call, player(), holeId, {score, 3}, call.now);
        });
    }

    // Whether the server takes tokens for the product, from a player who has just enough of them, and whose lives,
    // tickets and inventory leave room for it.
    bool sells(const InAppProduct& product) {
        // The first record of an event fills the tickets; the refill is asked of a player who has spent them.
        currentHole();
        _service.transact([&](server::Call& call) {
            server::Player& wallet = call.player(player());
            wallet.spendTokens(wallet.tokens());
            // What earlier stages bought is used up, so that no pack meets the most that may be held.
            if (const msg::PremiumItem* item = PremiumItems::getItemBySKU(product.SKU))
                wallet.useItem(item->item_id(), wallet.itemCount(item->item_id()));
            wallet.give(server::ITEM_TOKENS, product.tokenPrice() + ENOUGH_FOR_A_REFILL);
            wallet.setTickets(0);
            while (wallet.takeLife(call.now)) {
            }
        });
        msg::GetGameData report;
        msg::TokenProductPurchase& bought = *report.add_purchases();
        bought.set_sku(product.SKU);
        bought.set_date(std::to_string(++_date));
        const int before = ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info().coins();
        return ask<msg::GetGameDataReply>(report).player_info().coins() < before;
    }

private:
    static server::Options options() {
        server::Options chosen;
        chosen.packagedFolder = platform::Files::packagedDir();
        chosen.clock = &platform::Clock::epochMilliseconds;
        chosen.instantWins = true;
        return chosen;
    }

    int player() const { return static_cast<int>(_header.sessionId); }

    template <class Reply>
    Reply ask(const msg::Message& request) {
        ++_header.messageNumber;
        const server::Answer answer = _service.post(msg::encodeRequest(_header, request), "192.0.2.1");
        const msg::MessagePtr reply = msg::ReplyReader(answer.body).readReply();
        const auto* expected = dynamic_cast<const Reply*>(reply.get());
        if (!expected) throw std::runtime_error("The server answered " + (reply ? msg::describe(*reply) : "nothing"));
        return *expected;
    }

    static constexpr int ENOUGH_FOR_A_REFILL = 1'000;

    server::Service _service;
    msg::RequestHeader _header;
    int64_t _date = 1'000'000'000'000;
};

class Sales : public GameFixture {};

// Every product that the game sells for tokens, at every hole of the map from the first to the one after the last
// that unlocks any of them: the server sells it to a player who stands there exactly when the game offers it there,
// as the game has its items, its settings and its tournament from the server. Courses are sold at their gates alone,
// by a rule of their own.
TEST_F(Sales, TheServerSellsForTokensWhatTheGameOffersAtEachStage) {
    start(0);
    SellingServer server;
    std::vector<Ref<InAppProduct>> products;
    int lastOpening = 0;
    for (const Ref<InAppProduct>& product : InAppPurchase::getAllProducts()) {
        // The refill is priced by the tournament, which a guest hears of only once signed in.
        const bool forTokens = product->tokenPrice() > 0 || product->SKU == InAppProduct::SKU_TICKETS_REFILL;
        if (!forTokens || product->SKU.starts_with(InAppPurchase::SKU_COURSE_UNLOCK)) continue;
        products.push_back(product);
        if (const msg::PremiumItem* item = PremiumItems::getItemBySKU(product->SKU))
            lastOpening = std::max(lastOpening, item->min_holeid());
    }
    ASSERT_GT(products.size(), 40U);
    ASSERT_LT(lastOpening, 100) << "an item that no stage of the map unlocks";

    std::map<std::string, int> firstSold;
    for (int hole = 1; hole <= lastOpening + 1; ++hole) {
        SCOPED_TRACE("at hole " + std::to_string(hole));
        if (hole > 1) {
            const auto& criteria = GameSettings::findHole(hole - 1)->starCriteria;
            const int score = std::max(1000 * hole, criteria.empty() ? 0 : criteria.back());
            PlayerItems::updateHole(hole - 1, score, 3);
            PlayerItems::updateCurrentHoleID();
            server.win(hole - 1, score);
        }
        // A guest signs in from a hole on, and only then hears of the tournaments.
        if (!ServerGate::hasServerSession() && std::cmp_greater_equal(hole, GameSettings::GuestLoginHoleThreshold)) {
            ServerGate::serverSignIn();
            ASSERT_TRUE(runUntil(&ServerGate::hasServerSession));
            advanceSeconds(2);
            ASSERT_TRUE(TournamentEvent::getCurrentEvent());
            lastOpening = std::max(lastOpening, TournamentEvent::getCurrentEvent()->minHoleID());
        }
        ASSERT_EQ(PlayerItems::getCurrentHoleID(), hole);
        ASSERT_EQ(server.currentHole(), hole);
        for (const Ref<InAppProduct>& product : products) {
            const bool offered = InAppPurchase::isOfUse(*product);
            EXPECT_EQ(server.sells(*product), offered) << product->SKU;
            if (offered) firstSold.try_emplace(product->SKU, hole);
        }
    }
    EXPECT_EQ(firstSold.size(), products.size()) << "each is sold from some stage on";
    EXPECT_EQ(firstSold["lives-fill"], 1);
    EXPECT_EQ(firstSold["plus5"], 7);
    EXPECT_EQ(firstSold["shuffle_f"], 6);
    EXPECT_EQ(firstSold["tickets-refill"], 20);
    EXPECT_EQ(firstSold["defuser"], 62);
}

} // namespace
