// The server's tournament events and seasons.
#include "server/ServerFixture.h"

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "server/features/Calendar.h"

namespace {

using server::Calendar;

constexpr int HOLE_1 = Calendar::FIRST_HOLE;

class ServerTournaments : public ServerFixture {
protected:
    void SetUp() override {
        // An event in which every entrant earns a prize.
        now = Calendar::startOf(10416) + DAY;
        ServerFixture::SetUp();
    }

    msg::PlayerInfo qualify() {
        reach(19);
        return play(19, 1).player_info();
    }
    int tournament() const { return Calendar::tournamentOf(Calendar::eventAt(now)); }

    msg::SubmitTournamentScore submission(int score) const {
        msg::SubmitTournamentScore request;
        request.set_tournament_id(tournament());
        msg::TournamentScore& entry = *request.mutable_score();
        entry.set_user_id("ann");
        entry.set_user_id_type(msg::UserID::ZEZEID);
        entry.set_rank(-1);
        entry.set_score(score);
        entry.set_stars(999);
        msg::setChecksum(request, score);
        return request;
    }

    // With three stars, and the hole's bonus medals among them as the game counts them.
    void win(int holeId, int score) {
        play(holeId, 3 + calendarBonus(holeId), score);
        ASSERT_EQ(errorOf(submission(score)), NO_ERROR_REPLY);
    }

    static int calendarBonus(int holeId) {
        static const Value bonus = Json::parseOrThrow(R"([0, 1, 1, 2, 2, 3, 3, 4, 5])");
        return bonus.at(holeId - HOLE_1).asInt();
    }

    msg::GetTournamentScoresReply board() {
        msg::GetTournamentScores request;
        request.set_tournament_id(tournament());
        return ask<msg::GetTournamentScoresReply>(request);
    }

    std::vector<msg::ClaimPrize> waiting(int reason) {
        const msg::GetGameDataReply data = gameData();
        std::vector<msg::ClaimPrize> claims(data.unclaimed_prizes().begin(), data.unclaimed_prizes().end());
        std::erase_if(claims, [&](const auto& claim) { return claim.reason() != reason; });
        return claims;
    }
};

TEST_F(ServerTournaments, EventsFollowOneAnotherThroughEveryMode) {
    std::set<std::string> modes;
    for (int round = 0; round < 5; ++round, now += Calendar::EVENT_LENGTH) {
        const auto reply = ask<msg::GetTournamentDataReply>(msg::GetTournamentData());
        const Value events = Json::parseOrThrow(reply.event_json())["events"];
        ASSERT_EQ(events.size(), 3u);
        const Value& current = events.at(1);
        EXPECT_EQ(events.at(0)["end"], current["start"]);
        EXPECT_EQ(current["end"], events.at(2)["start"]);
        EXPECT_EQ(current["start"].asInt64() * 1000 + DAY, now);
        EXPECT_EQ(current["hole_data"].size(), 9u);
        EXPECT_EQ(current["mode_thresholds"].size(), 5u);
        ASSERT_EQ(current["prizes"].size(), 5u);
        for (const Value& bracket : current["prizes"].items()) EXPECT_GT(bracket.size(), 0u);
        EXPECT_GE(current["ticket_art"].asInt(), 1);
        for (const char* key : {"TOURNAMENT_TITLE", "TOURNAMENT_TAGLINE", "TOURNAMENT_DESCRIPTION"}) {
            EXPECT_FALSE(current["strings"]["en"][key].asString().empty()) << key;
        }
        modes.insert(current["mode"].asString());
    }
    EXPECT_THAT(modes, testing::UnorderedElementsAre("Place", "Percent", "Count", "Tally", "Points"));
}

TEST_F(ServerTournaments, TicketsAreGrantedOnceInEachEventToThoseWhoQualify) {
    EXPECT_EQ(info().granted_tickets(), 0);
    EXPECT_EQ(errorOf(gameStart(HOLE_1)), msg::ErrorReply::NO_LIVES);

    EXPECT_EQ(qualify().granted_tickets(), 10);
    EXPECT_EQ(info().granted_tickets(), 0);
    play(HOLE_1 + 1, 1);

    now += Calendar::EVENT_LENGTH;
    const msg::PlayerInfo fresh = info();
    EXPECT_EQ(fresh.granted_tickets(), 10);
    EXPECT_EQ(fresh.free_tournament_hole_id(), 0);
    EXPECT_EQ(fresh.tournament_prize_progress(), -1);
}

TEST_F(ServerTournaments, TheLadderIsFreeAfterAWinAndPaysEachPrizeOnce) {
    const msg::PlayerInfo before = qualify();
    struct Step {
        int index, stars, tickets, freeHole, tokensWon;
    };
    for (const Step step : {Step{0, 1, 8, HOLE_1 + 1, 0},
                            {1, 2, 8, HOLE_1 + 2, 25},
                            {2, 0, 8, 0, 25},
                            {2, 0, 6, 0, 25},
                            {1, 3, 3, HOLE_1 + 2, 25},
                            {0, 0, 1, HOLE_1 + 2, 25}}) {
        const msg::PlayerInfo after = play(HOLE_1 + step.index, step.stars).player_info();
        EXPECT_EQ(after.tickets(), step.tickets);
        EXPECT_EQ(after.free_tournament_hole_id(), step.freeHole);
        EXPECT_EQ(after.coins() - before.coins(), step.tokensWon);
        EXPECT_EQ(after.lives(), before.lives());
    }
    EXPECT_EQ(errorOf(gameStart(HOLE_1 + 4)), msg::ErrorReply::NO_LIVES);
}

TEST_F(ServerTournaments, AScoreCountsOnceForEachWinAndMovesTheRank) {
    qualify();
    send(submission(5000));
    EXPECT_EQ(board().player_rank(), 0);

    win(HOLE_1, 20000);
    send(submission(20000));
    const auto first = board();
    EXPECT_EQ(first.player_score(), 20000);
    EXPECT_EQ(first.player_stars(), 3);

    win(HOLE_1 + 1, 20000);
    const auto second = board();
    EXPECT_EQ(second.player_score(), 40000);
    EXPECT_EQ(second.player_stars(), 7);
    EXPECT_LT(second.player_rank(), first.player_rank());
    ASSERT_EQ(second.neighbor_score_index(), 1);
    EXPECT_EQ(second.neighbor1().rank(), second.player_rank());

    auto forged = submission(20000);
    forged.set_checksum1(forged.checksum1() ^ 1);
    EXPECT_EQ(errorOf(forged), msg::ErrorReply::CHEAT);
}

TEST_F(ServerTournaments, AWinCountsItsStarsWithTheBonusMedalsAmongThem) {
    qualify();
    // The second hole has a bonus medal, so a win brings 2 to 4 medals.
    struct Case {
        int starsSent, medals;
    };
    int total = 0;
    int score = 10000;
    for (const Case c : {Case{2, 2}, {4, 4}, {9, 4}}) {
        play(HOLE_1 + 1, c.starsSent, ++score);
        ASSERT_EQ(errorOf(submission(score)), NO_ERROR_REPLY);
        total += c.medals;
        EXPECT_EQ(board().player_stars(), total) << c.starsSent;
    }
}

TEST_F(ServerTournaments, AHoleThatOutlastsItsEventCountsForNothing) {
    qualify();
    send(gameStart(HOLE_1 + 1));
    now += Calendar::EVENT_LENGTH;
    const auto reply = ask<msg::GameEndReply>(gameEnd(HOLE_1 + 1, 3, 9000));
    send(submission(9000));
    EXPECT_FALSE(reply.has_tournament_prize());
    EXPECT_EQ(reply.player_info().free_tournament_hole_id(), 0);
    EXPECT_EQ(board().player_rank(), 0);
}

TEST_F(ServerTournaments, TheEventAndThenTheSeasonPayOnce) {
    qualify();
    win(HOLE_1, 20000);
    EXPECT_TRUE(waiting(msg::ClaimPrize::TOURNAMENT).empty());

    now += Calendar::EVENT_LENGTH;
    const msg::ClaimPrize claim = waiting(msg::ClaimPrize::TOURNAMENT).at(0);
    const double tokens = info().coins();
    const auto award = ask<msg::ClaimPrizeReply>(claim);
    send(claim);
    EXPECT_EQ(info().coins(), tokens + award.prize(0).quantity());
    EXPECT_TRUE(waiting(msg::ClaimPrize::TOURNAMENT).empty());
    EXPECT_TRUE(waiting(msg::ClaimPrize::SEASON).empty());

    const auto season = ask<msg::GetCurrentSeasonDataReply>(msg::GetCurrentSeasonData()).season();
    // In milliseconds, unlike the events' seconds.
    EXPECT_LE(season.start_time(), now);
    EXPECT_GT(season.end_time(), now);
    for (int index = 0; index < season.ranks_size(); ++index) {
        EXPECT_EQ(season.ranks(index).rank(), index + 1);
        EXPECT_EQ(season.ranks(index).top(), index ? season.ranks(index - 1).bottom() + 1 : 1);
    }
    const auto standing = ask<msg::GetSeasonPlayerDataReply>(msg::GetSeasonPlayerData());
    EXPECT_EQ(standing.score(), season.points_per_hole_won() + award.season_point_info().season_points_earned());
    msg::GetSeasonScores request;
    request.set_id(season.season_id());
    const auto scores = ask<msg::GetSeasonScoresReply>(request);
    const msg::SeasonRank& tier = season.ranks(standing.prize_tier() - 1);
    EXPECT_THAT(scores.player_score().place(), testing::AllOf(testing::Ge(tier.top()), testing::Le(tier.bottom())));

    now = static_cast<int64_t>(season.end_time());
    const auto reward = ask<msg::ClaimPrizeReply>(waiting(msg::ClaimPrize::SEASON).at(0));
    EXPECT_EQ(reward.id(), season.season_id());
    EXPECT_EQ(reward.prize(0).item_id(), season.ranks(4).prize());
    EXPECT_TRUE(waiting(msg::ClaimPrize::SEASON).empty());
}

} // namespace
