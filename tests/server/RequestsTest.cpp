// What every answer holds, prizes, pushes, and requests that fail half-way.
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"

using namespace testing;

using ServerRequests = ServerFixture;

TEST_F(ServerRequests, ANewPlayerGetsAllThatTheClientReliesOn) {
    const auto settings = ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    EXPECT_EQ(settings.server_time(), now);
    EXPECT_EQ(settings.buffs().buff_size(), 196);
    EXPECT_EQ(settings.premium_items_size(), 17);
    EXPECT_GE(settings.store_products().other_products_size(), 50);

    const msg::GetGameDataReply data = gameData();
    EXPECT_EQ(data.prefs(), "{}");
    EXPECT_TRUE(data.has_player_progress());
    EXPECT_EQ(data.spin_wheel().spin_values_size(), 10);
    EXPECT_EQ(data.free_spin_wheel().spin_values_size(), 24);
    EXPECT_EQ(data.player_info().tournament_prize_progress(), -1);
    EXPECT_EQ(play(1, 1).config_id(), settings.config_id());

    msg::SetPrefs prefs;
    prefs.set_prefs(R"({"cb":2})");
    send(prefs);
    EXPECT_EQ(gameData().prefs(), prefs.prefs());
}

TEST_F(ServerRequests, AClaimIsGrantedOnceAndAnsweredAlikeEveryTime) {
    msg::ClaimPrize claim = gameData().unclaimed_prizes(0);
    ASSERT_EQ(claim.reason(), msg::ClaimPrize::RATED);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto reply = ask<msg::ClaimPrizeReply>(claim);
        ASSERT_EQ(reply.prize_size(), 1);
        EXPECT_EQ(itemCount(reply.prize(0).item_id()), 1);
    }
    EXPECT_THAT(gameData().unclaimed_prizes(), IsEmpty());
    claim.set_id(5);
    EXPECT_THAT(ask<msg::ClaimPrizeReply>(claim).prize(), IsEmpty());
}

TEST_F(ServerRequests, TheLoginRewardIsPaidOnceAndNeverToAGuest) {
    const auto isRewarded = [this] {
        return ask<msg::GetAuthenticationIncentiveReply>(msg::GetAuthenticationIncentive()).has_incentive();
    };
    EXPECT_TRUE(isRewarded());
    EXPECT_TRUE(isRewarded());
    now += DAY;
    EXPECT_FALSE(isRewarded());
    EXPECT_EQ(info().coins(), 250);
    signIn(credentials("guest", true));
    EXPECT_FALSE(isRewarded());
}

// A reply may be lost on its way, so a push rides behind every answer that can carry one until the player clears it,
// and that outlasts a restart. Only its owner sees it, and only its owner clears it.
TEST_F(ServerRequests, APushRepeatsUntilItsOwnerClearsIt) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    signIn(credentials("ann"));
    clearPushes = false;
    const msg::RequestHeader ann = header;
    service->transact([&](server::Call& call) { call.push(playerId(), msg::Keepalive()); });
    send(gameEnd(1, 9));
    send(msg::ClearNotification());
    EXPECT_THAT(lastPushes, IsEmpty()) << "an error or an empty answer carried it";
    info();
    ASSERT_THAT(lastPushes, SizeIs(1));
    const int id = lastPushes[0];
    info();
    restart();
    info();
    EXPECT_THAT(lastPushes, ElementsAre(id));
    EXPECT_THAT(pushes, SizeIs(1));

    msg::ClearNotification clear;
    clear.set_notification_id(id);
    signIn(credentials("bob"));
    info();
    EXPECT_THAT(lastPushes, IsEmpty());
    send(clear);
    header = ann;
    info();
    EXPECT_THAT(lastPushes, ElementsAre(id)) << "another player cleared it";
    send(clear);
    info();
    EXPECT_THAT(lastPushes, IsEmpty());
}

TEST_F(ServerRequests, AFailedRequestChangesNothing) {
    options.extraFeature = [](server::Registry& registry) {
        registry.handle<msg::Keepalive>([](server::Call& call, const msg::Keepalive& request) {
            call.player().give(1005, 1);
            call.player().give(server::ITEM_TOKENS, 1);
            if (request.readonly()) throw server::Refusal(msg::ErrorReply::LOCKED, "Locked");
            throw std::runtime_error("Broken");
        });
    };
    restart();
    signIn(credentials("ann"));
    const std::string before = info().DebugString();

    msg::Keepalive request;
    EXPECT_EQ(errorOf(request), msg::ErrorReply::SERVER_ERROR);
    request.set_readonly(true);
    EXPECT_EQ(errorOf(request), msg::ErrorReply::LOCKED);
    EXPECT_EQ(errorOf(msg::GameStartReply()), msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(info().DebugString(), before);
}

TEST_F(ServerRequests, KeepsAnErrorReportOnceWithoutASession) {
    header = {};
    msg::ErrorReport report;
    report.set_error("It's broken");
    send(report);
    send(report);
    service->transact([](server::Call& call) { EXPECT_EQ(call.db.number("SELECT count(*) FROM error_reports"), 1); });
}
