// Receipts across restarts, and the offers that purchases lead to.
#include "base/Digest.h"
#include "base/Json.h"
#include "messages/proto/receipts.pb.h"
#include "server/ServerFixture.h"

#include <fstream>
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
