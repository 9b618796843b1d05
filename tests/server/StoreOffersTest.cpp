// Receipts across restarts, and the offers that purchases lead to.
#include "base/Digest.h"
#include "base/Json.h"
#include "messages/ProductUse.h"
#include "messages/proto/receipts.pb.h"
#include "server/Player.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

class StoreOffers : public ServerFixture {
protected:
    void SetUp() override {
        options.dataFolder = std::filesystem::temp_directory_path() / ("pelmo-orders-" + std::to_string(getpid()));
        std::filesystem::create_directories(options.dataFolder / "receipt-keys");
        std::ofstream(options.dataFolder / "receipt-keys" / "test") << "trusted";
        ServerFixture::SetUp();
    }

    // The server first, which copies its database as it stops.
    void TearDown() override {
        service.reset();
        std::filesystem::remove_all(options.dataFolder);
    }

    static msg::GoogleProductPurchased receipt(const std::string& sku, const char* key = "trusted") {
        msg::GoogleProductPurchased report;
        report.set_sku("pelmo." + sku);
        report.set_data(Json::write(Value::Object{{"orderId", "order of " + sku}, {"productId", report.sku()}}));
        report.set_signature(Digest::signatureHex(report.data(), key));
        return report;
    }
};

TEST_F(StoreOffers, AnOrderCountsOnceForAllPlayersAndRuns) {
    EXPECT_EQ(errorOf(receipt("tokenpack", "unknown")), msg::ErrorReply::INVALID_DATA);
    const int before = info().coins();
    EXPECT_EQ(ask<msg::GetPlayerInfoReply>(receipt("tokenpack")).player_info().coins(), before + 100);

    restart();
    for (const auto& [player, tokens] : {std::pair("ann", before + 100), std::pair("bob", before)}) {
        signIn(credentials(player));
        EXPECT_EQ(ask<msg::GetPlayerInfoReply>(receipt("tokenpack")).player_info().coins(), tokens) << player;
    }
}

// The billing service's receipt comes as it gave it, longer than the game's own texts, but not without bound.
TEST_F(StoreOffers, AReceiptIsTakenUpToItsBound) {
    const auto padded = [](const std::string& order, size_t length) {
        msg::GoogleProductPurchased report = receipt("tokenpack");
        Value data = Value::Object{{"orderId", order}, {"productId", report.sku()}, {"pad", ""}};
        data.set("pad", std::string(length - Json::write(data).size(), ' '));
        report.set_data(Json::write(data));
        report.set_signature(Digest::signatureHex(report.data(), "trusted"));
        return report;
    };
    const int before = info().coins();
    EXPECT_EQ(errorOf(padded("past", 8193)), msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(info().coins(), before);
    EXPECT_EQ(ask<msg::GetPlayerInfoReply>(padded("at", 8192)).player_info().coins(), before + 100);
}

TEST_F(StoreOffers, ABoughtBundleGivesWayToTheNextAfterARest) {
    for (int hole = 1; hole < 7; ++hole) EXPECT_FALSE(play(hole, 1).segment_data().has_bundle_info());
    const msg::SegmentReply first = play(7, 1).segment_data();
    EXPECT_EQ(first.bundle_info().bundle_offer_sku(), "newplayer");
    EXPECT_TRUE(first.bundle_info().new_bundle_available());
    EXPECT_EQ(first.store(), msg::SegmentReply::SINGLE_OFFER);
    EXPECT_FALSE(gameData().segment_data().bundle_info().new_bundle_available());

    const msg::SegmentReply bought = ask<msg::GetPlayerInfoReply>(receipt("newplayer")).segment_data();
    EXPECT_EQ(itemCount(1002), 2);
    EXPECT_FALSE(bought.has_bundle_info());
    EXPECT_EQ(bought.store(), msg::SegmentReply::MULTI_OFFER_SEGMENT_1);

    EXPECT_FALSE(play(8, 1).segment_data().has_bundle_info());
    now += 2 * DAY;
    EXPECT_EQ(play(9, 1).segment_data().bundle_info().bundle_offer_sku(), "userbundle1");
}

// The server is the last word on what a purchase gives. With lives and tickets full, the gate of the player's course
// met by the stars, and every item at the most that a count holds, no product of the catalogue gives anything: each one
// bought with tokens is refused and costs nothing, by whichever report it comes. One bought with money was paid at the
// store already, and gives its contents all the same.
TEST_F(StoreOffers, NothingIsSoldThatWouldGiveNothing) {
    constexpr int GATE = 37;
    constexpr int MOST = std::numeric_limits<int>::max();
    reach(GATE, 3);
    const msg::StoreProducts catalogue = gameData().store_products();
    service->transact([&](server::Call& call) {
        server::Player& player = call.player(playerId());
        for (const msg::PremiumItem& item : call.registry.catalog.premiumItems) player.give(item.item_id(), MOST);
        for (const msg::OtherStoreProduct& product : catalogue.other_products()) {
            for (const int item : product.item_ids()) {
                if (item != server::ITEM_TOKENS && item != server::ITEM_LIFE) player.give(item, MOST);
            }
        }
    });
    give(server::ITEM_TICKET, MOST);
    give(server::ITEM_TOKENS, 1'000'000);
    // Above the cap, so that the games that the reports start leave it full.
    give(server::ITEM_LIFE, 1'000);

    int64_t date = now;
    const auto purchase = [&date](const std::string& sku) {
        msg::TokenProductPurchase bought;
        bought.set_sku(sku);
        bought.set_date(std::to_string(++date));
        return bought;
    };
    const auto offline = [this](const msg::GameStart& start, const msg::GameEnd& end) {
        msg::SyncOfflinePlay sync;
        auto& session = *sync.add_offline_games();
        *session.mutable_start() = start;
        *session.mutable_end() = end;
        session.set_timestamp(static_cast<double>(now));
        return sync;
    };
    const std::vector<std::pair<const char*, std::function<void(const msg::TokenProductPurchase&)>>> reports = {
        {"game data",
         [&](const auto& bought) {
             msg::GetGameData request;
             *request.add_purchases() = bought;
             ask<msg::GetGameDataReply>(request);
         }},
        {"start",
         [&](const auto& bought) {
             msg::GameStart start = gameStart(GATE);
             *start.add_purchases() = bought;
             ask<msg::GameStartReply>(start);
         }},
        {"end",
         [&](const auto& bought) {
             ask<msg::GameStartReply>(gameStart(GATE));
             msg::GameEnd end = gameEnd(GATE, 0);
             *end.add_purchases() = bought;
             ask<msg::GameEndReply>(end);
         }},
        {"offline start and end",
         [&](const auto& bought) {
             msg::GameStart start = gameStart(GATE);
             *start.add_purchases() = bought;
             msg::GameEnd end = gameEnd(GATE, 0);
             *end.add_purchases() = purchase(bought.sku());
             now += MINUTE;
             ask<msg::SyncOfflinePlayReply>(offline(start, end));
         }},
    };
    // What a purchase could give; the lives apart, which each game's start takes.
    const auto wallet = [this] {
        const msg::PlayerInfo player = info();
        std::string text = "tokens " + std::to_string(player.coins()) + ", tickets " +
                           std::to_string(player.tickets()) + ", stars " + std::to_string(player.bonus_stars()) +
                           ", unlocks " + std::to_string(player.unlock_bits()) + ", spins " +
                           std::to_string(player.spins());
        for (const msg::InventoryItem& item : player.inventory())
            text += ", " + std::to_string(item.quantity()) + " of " + std::to_string(item.item_id());
        return text;
    };
    int tokenProducts = 0;
    for (const msg::OtherStoreProduct& product : catalogue.other_products()) {
        SCOPED_TRACE(product.sku());
        if (product.has_google_id()) {
            const std::string before = wallet();
            ask<msg::GetPlayerInfoReply>(receipt(product.sku()));
            EXPECT_NE(wallet(), before) << "paid with money and given nothing";
            continue;
        }
        ++tokenProducts;
        for (const auto& [name, report] : reports) {
            const std::string before = wallet();
            report(purchase(product.sku()));
            EXPECT_EQ(wallet(), before) << name;
        }
    }
    EXPECT_GE(tokenProducts, 100) << "the packaged products, the ticket refill and the courses";

    // Room again, and the same purchases sell.
    service->transact([&](server::Call& call) {
        server::Player& player = call.player(playerId());
        EXPECT_TRUE(player.takeTickets(3));
        player.useItem(1005);
    });
    const int coins = info().coins();
    msg::GetGameData request;
    *request.add_purchases() = purchase("tickets-refill");
    *request.add_purchases() = purchase("shuffle");
    const msg::PlayerInfo after = ask<msg::GetGameDataReply>(request).player_info();
    EXPECT_EQ(after.tickets(), 10);
    EXPECT_EQ(after.coins(), coins - 150 - 50);
}

// A product of tokens whose items are all full gives its bonus alone: it is sold while the bonus has room, and not
// when its bonus is of none, nor when that is full too.
TEST_F(StoreOffers, AProductWhoseItemsAreFullIsSoldForItsBonusAlone) {
    constexpr int ITEM = 1005;
    constexpr int BONUS = 1002;
    constexpr int PRICE = 10;
    std::stringstream shipped;
    shipped << std::ifstream(ScratchFolder::packagedFolder() / "server/products.json").rdbuf();
    Value products = Json::parseOrThrow(shipped.str());
    Value::Array list = products["other_products"].items();
    for (const auto& [sku, bonus] : {std::pair("shuffle-and-none", 0), std::pair("shuffle-and-one", 1)}) {
        list.push_back(Value::Object{{"sku", sku},
                                     {"quantity", 1},
                                     {"item_ids", Value::Array{ITEM}},
                                     {"token_price", PRICE},
                                     {"bonus_item", BONUS},
                                     {"bonus_quantity", bonus}});
    }
    products.set("other_products", Value(std::move(list)));
    const ScratchFolder scratch;
    options.packagedFolder = scratch.packagedWith({{"products.json", Json::write(products)}});
    restart();
    reach(37);
    give(server::ITEM_TOKENS, 1000);
    const auto fill = [this](int item) {
        service->transact(
            [&](server::Call& call) { call.player(playerId()).give(item, std::numeric_limits<int>::max()); });
    };
    fill(ITEM);
    struct Case {
        const char* sku;
        bool bonusFull;
        bool sold;
    };
    int64_t date = now;
    for (const auto& [sku, bonusFull, sold] :
         {Case{"shuffle-and-none", false, false}, Case{"shuffle-and-one", false, true},
          Case{"shuffle-and-one", true, false}}) {
        SCOPED_TRACE(fmt::format("{}{}", sku, bonusFull ? ", its bonus full" : ""));
        if (bonusFull) fill(BONUS);
        const int coins = info().coins();
        const int bonuses = itemCount(BONUS);
        msg::GetGameData request;
        msg::TokenProductPurchase& bought = *request.add_purchases();
        bought.set_sku(sku);
        bought.set_date(std::to_string(++date));
        ask<msg::GetGameDataReply>(request);
        EXPECT_EQ(info().coins(), sold ? coins - PRICE : coins);
        EXPECT_EQ(itemCount(BONUS), sold ? bonuses + 1 : bonuses);
    }
}

// A course held for the win that leads to its gate is not sold when that win's stars open the gate themselves.
TEST_F(StoreOffers, AHeldCourseIsNotSoldWhenItsGateOpensByItself) {
    reach(54, 3);
    give(server::ITEM_TOKENS, 300);
    const int coins = info().coins();
    msg::GetGameData request;
    msg::TokenProductPurchase& bought = *request.add_purchases();
    bought.set_sku("course-unlock-4");
    bought.set_date(std::to_string(now - MINUTE));
    ask<msg::GetGameDataReply>(request);
    const msg::GameEndReply won = play(54, 3);
    int earned = 0;
    for (const int granted : won.tokens_granted()) earned += granted;
    const msg::PlayerInfo after = info();
    EXPECT_EQ(after.current_hole(), 55);
    EXPECT_EQ(after.coins(), coins + earned);
    EXPECT_EQ(after.unlock_bits() >> 16, 0);
}

// A lives fill sells while a life is missing, and not at the cap itself: five lives, or six with the extra life.
TEST_F(StoreOffers, ALivesFillSellsOnlyBelowTheCap) {
    give(server::ITEM_TOKENS, 1'000);
    int64_t date = now;
    const auto fill = [&] {
        msg::GetGameData request;
        msg::TokenProductPurchase& bought = *request.add_purchases();
        bought.set_sku("lives-fill");
        bought.set_date(std::to_string(++date));
        const msg::PlayerInfo after = ask<msg::GetGameDataReply>(request).player_info();
        return std::pair(static_cast<int>(after.lives()), static_cast<int>(after.coins()));
    };
    const int coins = info().coins();
    ASSERT_EQ(info().lives(), 5);
    EXPECT_EQ(fill(), std::pair(5, coins)) << "at the cap";
    play(1, 0);
    EXPECT_EQ(fill(), std::pair(5, coins - 150)) << "one missing";
    service->transact([&](server::Call& call) { call.player(playerId()).unlockExtraLife(); });
    EXPECT_EQ(fill(), std::pair(6, coins - 300)) << "the extra life missing";
    EXPECT_EQ(fill(), std::pair(6, coins - 300)) << "at the raised cap";
}

// A product is sold for tokens from the stage at which the game offers it, by whichever report it comes: no ticket
// refill before the tournaments' hole, no power-up before its unlock hole. Below them it costs nothing and gives
// nothing, and the same purchases sell once the player stands there.
TEST_F(StoreOffers, AProductIsSoldOnlyWhereThePlayerCanUseIt) {
    constexpr int TOURNAMENTS = 20;
    constexpr int DEFUSER_UNLOCKS = 62;
    give(server::ITEM_TOKENS, 10'000);
    int64_t date = now;
    const auto buying = [&date](msg::GetGameData& report, const char* sku) {
        msg::TokenProductPurchase& bought = *report.add_purchases();
        bought.set_sku(sku);
        bought.set_date(std::to_string(++date));
    };
    const auto wallet = [this] {
        const msg::PlayerInfo player = info();
        return std::tuple(player.coins(), player.tickets(), itemCount(1004));
    };
    const std::tuple<int, int, int> before = wallet();
    for (const char* sku : {"tickets-refill", "defuser", "defuser_b"}) {
        msg::GetGameData report;
        buying(report, sku);
        ask<msg::GetGameDataReply>(report);
        msg::GameStart start = gameStart(1);
        *start.mutable_purchases() = report.purchases();
        start.mutable_purchases(0)->set_date(std::to_string(++date));
        ask<msg::GameStartReply>(start);
        EXPECT_EQ(wallet(), before) << sku << " at hole 1";
    }
    // A result that leaves the player where they were sells nothing of it either.
    play(1, 0);
    EXPECT_EQ(wallet(), before);

    reach(TOURNAMENTS);
    // Once the player has entered the event, which fills the tickets.
    info();
    service->transact([&](server::Call& call) { call.player(playerId()).setTickets(0); });
    const int coins = info().coins();
    msg::GetGameData report;
    buying(report, "tickets-refill");
    buying(report, "defuser");
    const msg::PlayerInfo refilled = ask<msg::GetGameDataReply>(report).player_info();
    EXPECT_EQ(refilled.tickets(), 10);
    EXPECT_EQ(refilled.coins(), coins - 150) << "the refill alone, at the tournaments' hole";
    EXPECT_EQ(itemCount(1004), 0);

    reach(DEFUSER_UNLOCKS);
    msg::GetGameData defuser;
    buying(defuser, "defuser");
    EXPECT_EQ(ask<msg::GetGameDataReply>(defuser).player_info().coins(), coins - 150 - 70);
    EXPECT_EQ(itemCount(1004), 2);
}

// A power-up is of use only once the in-hole store where it is played has opened, wherever the settings that the game
// is given put it, under any spelling of its key that the game takes: below that, a pack whose own unlock hole the
// player has passed is not sold either. A setting that the server set aside opens it where the game's own does.
TEST_F(StoreOffers, APowerupIsSoldFromTheHoleWhereTheStoreOpens) {
    constexpr int SHUFFLE_UNLOCKS = 6;
    constexpr int LAST_TRIED = 12;
    const struct {
        const char* settings;
        int storeOpens;
    } cases[] = {
        {R"({"StoreUnlockHole": 12})", 12},
        {R"({" Store\\UnlockHole ": 12})", 12},
        {R"({"StoreUnlockHole": "9"})", 9},
        {R"({"StoreUnlockHole": 8, " StoreUnlockHole": 12})", 8},
        {R"({"StoreUnlockHole": 4294967308})", msg::STORE_OPENING_HOLE},
        {R"({"StoreUnlockHole": 1e12})", msg::STORE_OPENING_HOLE},
        {R"({"StoreUnlockHole": [12]})", msg::STORE_OPENING_HOLE},
        {R"({"StoreUnlockHole": {"a": 12}})", msg::STORE_OPENING_HOLE},
    };
    int players = 0;
    for (const auto& [settings, storeOpens] : cases) {
        SCOPED_TRACE(settings);
        const ScratchFolder scratch;
        options.packagedFolder = scratch.packagedWithSettings(settings);
        restart();
        from = fmt::format("192.0.2.{}", ++players);
        signIn(credentials(fmt::format("player{}", players)));
        give(server::ITEM_TOKENS, 1'000);
        int64_t date = now;
        for (int hole = SHUFFLE_UNLOCKS; hole <= LAST_TRIED; ++hole) {
            SCOPED_TRACE("at hole " + std::to_string(hole));
            reach(hole);
            const int coins = info().coins();
            const int held = itemCount(1005);
            msg::GetGameData report;
            msg::TokenProductPurchase& bought = *report.add_purchases();
            bought.set_sku("shuffle");
            bought.set_date(std::to_string(++date));
            const bool sold = ask<msg::GetGameDataReply>(report).player_info().coins() < coins;
            EXPECT_EQ(sold, hole >= storeOpens);
            EXPECT_EQ(itemCount(1005), held + (sold ? 1 : 0));
        }
    }
}

// A device reports what it bought when it asks for its data, and syncs the games that it played away after: a pack
// bought at the stage that those games reach is sold once they bring the player there, within ten minutes, and not
// after them, nor twice.
TEST_F(StoreOffers, AProductBoughtAtAStageThatTheSyncReachesIsSoldWithIt) {
    constexpr int BEFORE_DEFUSER = 61;
    std::vector<int> spent;
    for (const int64_t late : {int64_t{0}, 11 * MINUTE}) {
        SCOPED_TRACE(late);
        signIn(credentials(late == 0 ? "ann" : "bob"));
        reach(BEFORE_DEFUSER);
        give(server::ITEM_TOKENS, 1'000);
        const int coins = info().coins();
        msg::GetGameData report;
        msg::TokenProductPurchase& bought = *report.add_purchases();
        bought.set_sku("defuser_b");
        bought.set_date(std::to_string(now - MINUTE));
        EXPECT_EQ(ask<msg::GetGameDataReply>(report).player_info().coins(), coins);
        EXPECT_EQ(itemCount(1004), 0);
        now += late;
        msg::SyncOfflinePlay sync;
        auto& session = *sync.add_offline_games();
        *session.mutable_start() = gameStart(BEFORE_DEFUSER);
        *session.mutable_end() = gameEnd(BEFORE_DEFUSER, 3);
        session.set_timestamp(static_cast<double>(now));
        EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(sync).player_info().current_hole(), BEFORE_DEFUSER + 1);
        EXPECT_EQ(itemCount(1004), late == 0 ? 5 : 0);
        spent.push_back(coins - info().coins());
        play(BEFORE_DEFUSER + 1, 0);
        EXPECT_EQ(itemCount(1004), late == 0 ? 5 : 0) << "once, and by no later result";
    }
    EXPECT_EQ(spent[0], spent[1] + 165) << "what the wins pay apart";
}
