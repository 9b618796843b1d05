// The daily challenge's ladder, the rewarded videos and the prize wheel.
#include "base/Json.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/ServerFixture.h"

namespace {

using namespace server;

class DailyFeatures : public ServerFixture {
protected:
    // Gives the tokens that it paid.
    int playDaily(bool metChallenge = true) {
        const int before = tokens();
        send(gameStart(DAILY_HOLE));
        msg::GameEnd end = gameEnd(DAILY_HOLE, 0);
        end.set_met_objective(true);
        end.set_met_challenge(metChallenge);
        send(end);
        return tokens() - before;
    }

    void expectLadder(int tally, int index, bool available) {
        const msg::PlayerInfo player = info();
        EXPECT_EQ(std::tuple(player.daily_reward_tally(), player.daily_reward_index(), player.daily_reward_available()),
                  std::tuple(tally, index, available));
    }

    msg::GetVideoRewardReply watch(const std::string& placement, double time) {
        msg::GetVideoReward request;
        request.set_placement(placement);
        request.set_transaction_time(time);
        request.set_reward_id(ITEM_TOKENS);
        request.set_reward_quantity(9999);
        return ask<msg::GetVideoRewardReply>(request);
    }

    int tokens() { return static_cast<int>(info().coins()); }
};

TEST_F(DailyFeatures, EachDayHasAHoleOfItsOwnUntilMidnight) {
    const auto today = ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    const Value hole = Json::parseOrThrow(today.daily());
    EXPECT_EQ(hole["id"].asInt(), DAILY_HOLE);
    EXPECT_FALSE(hole["star_criteria"].isSet());

    now += static_cast<int64_t>(today.daily_time_remaining()) - 1;
    EXPECT_EQ(ask<msg::GetGameSettingsReply>(msg::GetGameSettings()).daily(), today.daily());
    ++now;
    EXPECT_NE(ask<msg::GetGameSettingsReply>(msg::GetGameSettings()).daily(), today.daily());
}

TEST_F(DailyFeatures, TheLadderPaysOnceADayAndStartsOverAfterItsTopOrAMissedDay) {
    EXPECT_EQ(playDaily(false), 0);
    expectLadder(0, 0, true);
    EXPECT_EQ(playDaily(), 10);
    EXPECT_EQ(playDaily(), 0);
    expectLadder(1, 0, false);

    for (int day = 1; day <= 7; ++day) {
        now += DAY;
        expectLadder(day, day % 7, true);
        playDaily();
    }
    now += DAY;
    expectLadder(8, 1, true);
    now += DAY;
    expectLadder(0, 0, true);
}

// A device plays offline the daily hole that it was shown last, and a day counts once: wins that a sync dates to
// days whose holes the player never saw, however many, count for that day alone, or without one shown, for today.
TEST_F(DailyFeatures, OfflineWinsOfTheDailyCountForTheDayWhoseHoleWasShown) {
    const auto sync = [this](std::initializer_list<int64_t> times) {
        msg::SyncOfflinePlay request;
        for (const int64_t time : times) {
            auto& session = *request.add_offline_games();
            *session.mutable_start() = gameStart(DAILY_HOLE);
            *session.mutable_end() = gameEnd(DAILY_HOLE, 0, 1000 + static_cast<int>(request.offline_games_size()));
            session.mutable_end()->set_met_objective(true);
            session.set_timestamp(static_cast<double>(time));
        }
        const int before = tokens();
        ask<msg::SyncOfflinePlayReply>(request);
        return tokens() - before;
    };
    EXPECT_EQ(sync({now - 3 * DAY, now - 2 * DAY, now - DAY, now}), 10);
    expectLadder(1, 0, false);

    now += DAY;
    ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    now += 3 * DAY;
    EXPECT_EQ(sync({now - 2 * DAY, now - DAY, now}), 0) << "the second rung is lives";
    expectLadder(0, 0, true);
    now -= 3 * DAY;
    expectLadder(2, 1, false);
}

// The game dates a stored game by the server's clock, at the hole's end: a daily won offline a minute before midnight
// is that day's, though the device was shown the next day's hole before it could sync. The next day stays open.
TEST_F(DailyFeatures, AnOfflineWinJustBeforeMidnightKeepsItsDayAndTheStreak) {
    const auto showDaily = [this] { ask<msg::GetGameSettingsReply>(msg::GetGameSettings()); };
    const auto syncWinAt = [this](int64_t time) {
        msg::SyncOfflinePlay request;
        auto& session = *request.add_offline_games();
        *session.mutable_start() = gameStart(DAILY_HOLE);
        *session.mutable_end() = gameEnd(DAILY_HOLE, 0, static_cast<int>(time % 100000));
        session.mutable_end()->set_met_objective(true);
        session.set_timestamp(static_cast<double>(time));
        ask<msg::SyncOfflinePlayReply>(request);
    };
    now -= now % DAY - 12 * 60 * MINUTE;
    showDaily();
    playDaily();
    now += DAY;
    showDaily();
    const int64_t midnight = now - now % DAY + DAY;
    now = midnight + 5 * MINUTE;
    showDaily();
    syncWinAt(midnight - MINUTE);
    expectLadder(2, 2, true);
    EXPECT_EQ(playDaily(), 30);
    expectLadder(3, 2, false);

    // A win dated to a day between, whose hole was never shown, still counts for the last one shown alone.
    now += 2 * DAY;
    showDaily();
    now += 2 * DAY;
    showDaily();
    syncWinAt(now - DAY);
    expectLadder(1, 0, false);
}

// A daily hole begun a minute before midnight and won after it was that day's hole.
TEST_F(DailyFeatures, AWinOnlineAfterMidnightCountsForTheDayItsHoleBegan) {
    now -= now % DAY - 12 * 60 * MINUTE;
    playDaily();
    now += DAY;
    ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    const int64_t midnight = now - now % DAY + DAY;
    now = midnight - MINUTE;
    send(gameStart(DAILY_HOLE));
    now = midnight + 2 * MINUTE;
    msg::GameEnd end = gameEnd(DAILY_HOLE, 0);
    end.set_met_objective(true);
    end.set_met_challenge(true);
    send(end);
    expectLadder(2, 2, true);
    EXPECT_EQ(playDaily(), 30);
}

// The streak is the days won, in whatever order their wins come: a day's prize climbs the rungs of the days won in a
// row before it, and a later day's win, reported first, neither ends the run nor is passed by an earlier one's.
TEST_F(DailyFeatures, AStreakIsTheDaysWonInWhateverOrderTheirWinsCome) {
    now -= now % DAY - 12 * 60 * MINUTE;
    const int64_t first = now;
    const auto onDay = [&](int day) { return first + day * DAY; };
    // Each day's own win, online under a clock moved to it or, when `synced`, stored on the device that was shown
    // the day's hole and reported with today's.
    const auto win = [&](int day, bool synced) {
        if (!synced) {
            now = onDay(day);
            return playDaily();
        }
        msg::SyncOfflinePlay request;
        auto& session = *request.add_offline_games();
        *session.mutable_start() = gameStart(DAILY_HOLE);
        *session.mutable_end() = gameEnd(DAILY_HOLE, 0, 1000 + day);
        session.mutable_end()->set_met_objective(true);
        session.set_timestamp(static_cast<double>(onDay(day)));
        const int before = tokens();
        ask<msg::SyncOfflinePlayReply>(request);
        return tokens() - before;
    };
    // The second rung is lives.
    const struct {
        std::vector<int> order;
        std::vector<int> paid;
    } cases[] = {
        {{0, 1, 2}, {10, 0, 30}}, {{1, 0, 2}, {10, 10, 30}}, {{2, 1, 0}, {10, 10, 10}},
        {{0, 2, 1}, {10, 10, 0}}, {{2, 0, 1}, {10, 10, 0}},  {{1, 2, 0}, {10, 0, 10}},
    };
    for (const auto& [order, paid] : cases) {
        SCOPED_TRACE(::testing::PrintToString(order));
        signIn(credentials("player" + std::to_string(order[0]) + std::to_string(order[1])));
        std::vector<int> got;
        got.reserve(order.size());
        for (const int day : order) got.push_back(win(day, false));
        EXPECT_EQ(got, paid);
        now = onDay(2);
        expectLadder(3, 2, false);
        now = onDay(3);
        expectLadder(3, 3, true);
        win(3, false);
        expectLadder(4, 3, false);
        now = onDay(1);
        expectLadder(2, 1, false);
    }

    // The day before's win, stored by a device and synced after today's was won on another.
    signIn(credentials("synced"));
    for (const int day : {10, 11}) {
        now = onDay(day);
        ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    }
    EXPECT_EQ(win(11, false), 10);
    EXPECT_EQ(win(10, true), 10);
    expectLadder(2, 1, false);
    now = onDay(12);
    ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    expectLadder(2, 2, true);
    EXPECT_EQ(win(12, false), 30);
}

TEST_F(DailyFeatures, VideosPayWhatTheirLineSaysOnceAndTheBonusOnceADay) {
    EXPECT_FALSE(watch("hubTokens", 1).has_prize()) << "before they are unlocked";
    EXPECT_FALSE(ask<msg::CheckDailyVideoCompleteReply>(msg::CheckDailyVideoComplete()).has_daily_completion_prize());
    reach(29);
    play(29, 1);
    const int before = tokens();

    EXPECT_EQ(watch("hubTokens", 2).prize().quantity(), 5);
    EXPECT_EQ(watch("hubTokens", 2).prize().quantity(), 5) << "a repeat";
    EXPECT_EQ(tokens(), before + 5);
    watch("hubTokens", 3);
    EXPECT_FALSE(watch("hubTokens", 4).has_prize()) << "no view is left";
    EXPECT_FALSE(watch("elsewhere", 5).has_prize());

    const auto gift = watch("hubPowerup", 6);
    EXPECT_EQ(itemCount(gift.prize().item_id()), 1);
    EXPECT_EQ(gift.alternate_prize_size(), 2);
    EXPECT_FALSE(gift.has_daily_completion_prize());

    const auto last = watch("hubStickems", 7);
    EXPECT_EQ(last.daily_completion_prize().quantity(), 15);
    EXPECT_FALSE(watch("FreeLives", 8).has_daily_completion_prize());
    EXPECT_FALSE(ask<msg::CheckDailyVideoCompleteReply>(msg::CheckDailyVideoComplete()).has_daily_completion_prize());
    EXPECT_EQ(tokens(), before + 25);

    now = static_cast<int64_t>(last.updated_daily_video_info().refresh_at());
    EXPECT_FALSE(ask<msg::DailyVideoInfo>(msg::GetDailyVideoInfo()).completed_daily());
    EXPECT_TRUE(watch("hubTokens", 9).has_prize());
}

// The game's own server has only the machine's clock, which the player may move either way. A record dated after now
// was made by a clock since put back, or put right: it closes nothing today, and each day pays once, however often
// the clock goes back and forth between them.
TEST_F(DailyFeatures, ARecordAheadOfNowClosesNothingTodayAndEachDayPaysOnce) {
    reach(30);
    const int64_t today = now;
    const int64_t ahead = now + 365 * DAY;
    const auto videos = [this] { return ask<msg::DailyVideoInfo>(msg::GetDailyVideoInfo()); };
    const auto bonus = [this] {
        return ask<msg::CheckDailyVideoCompleteReply>(msg::CheckDailyVideoComplete()).has_daily_completion_prize();
    };
    service->transact([&](Call& call) { call.player(playerId()).spins = 2; });
    const auto spinPays = [this] {
        const int before = tokens();
        const auto reply = ask<msg::ClaimSpinReply>(msg::ClaimSpin());
        return reply.has_spin() && tokens() == before + reply.spin().spin_total().quantity();
    };

    now = ahead;
    EXPECT_TRUE(watch("hubTokens", 1).has_prize());
    EXPECT_EQ(playDaily(), 10);
    EXPECT_TRUE(spinPays());

    now = today;
    const msg::DailyVideoInfo open = videos();
    EXPECT_FALSE(open.completed_daily());
    for (const msg::DailyVideo& line : open.video()) EXPECT_EQ(line.views_completed(), 0) << line.type();
    expectLadder(0, 0, true);
    EXPECT_EQ(playDaily(), 10) << "the first day of its streak";
    expectLadder(1, 0, false);
    EXPECT_TRUE(spinPays()) << "no repeat of the spin ahead";
    double claim = 1;
    for (const char* placement : {"hubTokens", "hubTokens", "hubPowerup", "hubStickems"}) {
        EXPECT_TRUE(watch(placement, ++claim).has_prize()) << placement;
    }
    EXPECT_FALSE(watch("hubTokens", ++claim).has_prize()) << "two a day";
    EXPECT_TRUE(videos().completed_daily());

    // Back and forth: each day has what it paid already.
    now = ahead;
    EXPECT_TRUE(watch("hubTokens", ++claim).has_prize()) << "the second of the day ahead";
    for (const char* placement : {"hubPowerup", "hubStickems"}) watch(placement, ++claim);
    for (const int64_t day : {today, ahead, today}) {
        now = day;
        EXPECT_FALSE(watch("hubTokens", ++claim).has_prize()) << (day - today) / DAY;
        EXPECT_EQ(playDaily(), 0) << (day - today) / DAY;
        EXPECT_FALSE(info().daily_reward_available()) << (day - today) / DAY;
        EXPECT_FALSE(bonus()) << (day - today) / DAY;
        EXPECT_TRUE(videos().completed_daily()) << (day - today) / DAY;
    }
}

TEST_F(DailyFeatures, ASpinPaysTheProductOfItsStopsOnceAndNeedsASpin) {
    constexpr int SPINS = 60;
    service->transact([&](Call& call) { call.player(playerId()).spins = SPINS; });
    int expected = tokens();
    for (int i = 0; i < SPINS; ++i, now += MINUTE) {
        const auto reply = ask<msg::ClaimSpinReply>(msg::ClaimSpin());
        EXPECT_EQ(ask<msg::ClaimSpinReply>(msg::ClaimSpin()).SerializeAsString(), reply.SerializeAsString());
        int product = 1;
        for (const msg::Prize& stop : reply.spin().spin_sequence()) product *= stop.quantity();
        EXPECT_EQ(reply.spin().spin_total().quantity(), product);
        expected += product;
    }
    EXPECT_FALSE(ask<msg::ClaimSpinReply>(msg::ClaimSpin()).has_spin());
    EXPECT_EQ(tokens(), expected);
}

} // namespace

// A claim that names its spin is a repeat however late it comes, and a new one however soon; its answer is the first.
TEST_F(DailyFeatures, AClaimWithAnIdIsGrantedOnceWhenItComes) {
    service->transact([&](Call& call) { call.player(playerId()).spins = 2; });
    const auto claim = [this](int64_t id) {
        msg::ClaimSpin request;
        request.set_claim_id(id);
        return ask<msg::ClaimSpinReply>(request);
    };
    const int before = tokens();
    const msg::ClaimSpinReply first = claim(11);
    now += DAY;
    EXPECT_EQ(claim(11).SerializeAsString(), first.SerializeAsString()) << "a late repeat";
    const msg::ClaimSpinReply second = claim(12);
    ASSERT_TRUE(second.has_spin()) << "a new claim straight after";
    EXPECT_EQ(tokens(), before + first.spin().spin_total().quantity() + second.spin().spin_total().quantity());

    EXPECT_FALSE(claim(13).has_spin());
    service->transact([&](Call& call) { call.player(playerId()).spins = 1; });
    EXPECT_FALSE(claim(13).has_spin()) << "a repeat of a refused claim";
    EXPECT_TRUE(claim(14).has_spin());
}
