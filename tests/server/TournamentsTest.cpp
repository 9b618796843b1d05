// The server's tournament events and seasons.
#include "server/ServerFixture.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/features/Calendar.h"
#include "server/features/Standings.h"

namespace {

using server::Calendar;

// The ladder's other holes are reached by offset from here, so its last one is HOLE_1 +
// Calendar::HOLES - 1.
constexpr int HOLE_1 = Calendar::FIRST_HOLE;

// Holds the clock inside a running event and offers two ways to put wins into it: through the
// game's own messages, with play() and submission(), or straight into tournament_wins, with
// enter(). Both count for the event that `now` falls in, so a test that moves the clock also
// changes which event its helpers speak of.
class ServerTournaments : public ServerFixture {
protected:
    // The clock is set before the base's set-up runs, so whatever that does with the time already
    // falls in this event. The time is in milliseconds, one day past the event's start, and tests
    // rely on that distance.
    void SetUp() override {
        // An event in which every entrant earns a prize.
        now = Calendar::startOf(10416) + DAY;
        ServerFixture::SetUp();
    }

    // The player info returned is the reply to the play that qualifies. It matters which reply a
    // test reads, since the ten granted tickets are reported there and are back to 0 in the next
    // info().
    msg::PlayerInfo qualify() {
        reach(19);
        return play(19, 1).player_info();
    }
    int tournament() const { return Calendar::tournamentOf(Calendar::eventAt(now)); }

    // The rank of -1 and the 999 stars are only what a client claims: boards read after such a
    // submission show the medals of the holes played, such as 3 after one plain win. The checksum
    // is set last, once the fields are filled in, so a test that wants a bad one must change it
    // afterwards.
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
        // The points sent with the play are the same as those submitted on the next line, which is
        // how the submission finds a win to count. Hole HOLE_1 + 1 has one bonus medal, so it is
        // played with 4 stars.
        play(holeId, 3 + calendarBonus(holeId), score);
        // An ASSERT in a helper leaves only the helper: the test that called win() runs on,
        // already marked as failed.
        ASSERT_EQ(errorOf(submission(score)), NO_ERROR_REPLY);
    }

    // Indexed by the hole's offset in the ladder, so HOLE_1 gives 0 and HOLE_1 + 8 gives 5. A hole
    // outside the nine has no entry here.
    static int calendarBonus(int holeId) {
        static const Value bonus = Json::parseOrThrow(R"([0, 1, 1, 2, 2, 3, 3, 4, 5])");
        return bonus.at(holeId - HOLE_1).asInt();
    }

    // An account of that id, as a board lists none of an id that names nothing.
    static void addEntrant(server::Call& call, int id) {
        // Ids may be added again, event after event, or belong to a player who has signed in: the
        // row already there is kept. The numbered ?1 puts the one bound id in both places, so
        // 100000 becomes 'entrant-100000'.
        call.db.run("INSERT OR IGNORE INTO accounts (id, user, created) VALUES (?1, 'entrant-' || ?1, 0)", id);
    }

    // Answers for whoever is signed in, as the player's own rank, score and neighbours are part of
    // the reply.
    msg::GetTournamentScoresReply board() {
        msg::GetTournamentScores request;
        request.set_tournament_id(tournament());
        return ask<msg::GetTournamentScoresReply>(request);
    }

    // Submitted wins of entrants of accounts that nobody signs in to, from this id on, each with its medals and points.
    void enter(int firstId, const std::vector<std::pair<int, int>>& wins, bool submitted = true) {
        // Entrants get consecutive ids, one win each: seven wins from 100000 on fill 100000 to
        // 100006. One transaction holds them all, which also keeps the thousands of rows of the
        // larger tests quick to write.
        service->transact([&](server::Call& call) {
            for (size_t index = 0; index < wins.size(); ++index) {
                addEntrant(call, firstId + static_cast<int>(index));
                // The pairs hold medals first and points second, while the columns ask for score
                // before medals, hence .second ahead of .first. {7, 40000} is a win of 7 medals
                // and 40000 points.
                call.db.run(
                    "INSERT INTO tournament_wins (player, event, score, medals, submitted) VALUES (?, ?, ?, ?, ?)",
                    firstId + static_cast<int>(index), Calendar::eventAt(now), wins[index].second, wins[index].first,
                    submitted);
            }
        });
    }

    // The whole event, read in order.
    server::Standings standings() {
        // The yardstick for the boards: the standings are worked out by a direct call, with a
        // calendar of its own built from the same options, and not taken from a reply.
        const server::Registry registry(options);
        const Calendar calendar(registry);
        server::Standings all;
        service->transact(
            [&](server::Call& call) { all = server::tournamentStandings(call, calendar, Calendar::eventAt(now)); });
        return all;
    }

    // The list may be empty. Callers that need a claim take it with at(0), which throws where
    // there is none instead of reading past the end.
    std::vector<msg::ClaimPrize> waiting(int reason) {
        const msg::GetGameDataReply data = gameData();
        std::vector<msg::ClaimPrize> claims(data.unclaimed_prizes().begin(), data.unclaimed_prizes().end());
        std::erase_if(claims, [&](const auto& claim) { return claim.reason() != reason; });
        return claims;
    }
};

// Walks through five events in a row and gathers their modes in a set; five distinct names after
// five rounds mean that no mode came twice.
TEST_F(ServerTournaments, EventsFollowOneAnotherThroughEveryMode) {
    std::set<std::string> modes;
    for (int round = 0; round < 5; ++round, now += Calendar::EVENT_LENGTH) {
        const auto reply = ask<msg::GetTournamentDataReply>(msg::GetTournamentData());
        const Value events = Json::parseOrThrow(reply.event_json())["events"];
        ASSERT_EQ(events.size(), 3u);
        const Value& current = events.at(1);
        // Neighbouring events share their edge: one ends at the very second the next starts, with
        // neither a gap nor an overlap.
        EXPECT_EQ(events.at(0)["end"], current["start"]);
        EXPECT_EQ(current["end"], events.at(2)["start"]);
        // The event's start is in seconds and the test's clock in milliseconds. As the clock moves
        // by whole event lengths, it stays one day past the start in each round.
        EXPECT_EQ(current["start"].asInt64() * 1000 + DAY, now);
        EXPECT_EQ(current["hole_data"].size(), 9u);
        // Five thresholds go with five prize brackets, and no bracket may be without a prize.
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

// The game asks for at most so many events: the current one first, then the one just over, whose prizes and mail it
// still shows, then the next; the request without a limit gets all three.
TEST_F(ServerTournaments, EventsAreAtMostAsManyAsAskedFor) {
    const int current = Calendar::eventAt(now);
    // The limit decides which events are chosen, but the answer stays in order of time: a limit of
    // 2 picks the current event and then the one before it, and lists the earlier first. Zero and
    // negative limits give an empty list, not all three.
    const std::vector<std::pair<std::optional<int>, std::vector<int>>> cases = {
        {std::nullopt, {current - 1, current, current + 1}},
        {-1, {}},
        {0, {}},
        {1, {current}},
        {2, {current - 1, current}},
        {3, {current - 1, current, current + 1}},
        {1000, {current - 1, current, current + 1}},
    };
    for (const auto& [limit, expected] : cases) {
        msg::GetTournamentData request;
        // Left unset for nullopt, since an absent limit and a limit of 0 are different requests:
        // the first gets three events and the second none.
        if (limit) request.set_limit(*limit);
        const Value events = Json::parseOrThrow(ask<msg::GetTournamentDataReply>(request).event_json())["events"];
        std::vector<int> ids;
        for (const Value& event : events.items()) ids.push_back(event["id"].asInt());
        EXPECT_EQ(ids, expected) << (limit ? std::to_string(*limit) : "no limit");
    }
}

// Goes through the three states of a player: not yet qualified, with no tickets and holes that
// refuse to start; qualified, with ten tickets announced once; and in the next event, with a new
// grant and a ladder not yet begun.
TEST_F(ServerTournaments, TicketsAreGrantedOnceInEachEventToThoseWhoQualify) {
    EXPECT_EQ(info().granted_tickets(), 0);
    EXPECT_EQ(errorOf(gameStart(HOLE_1)), msg::ErrorReply::NO_LIVES);

    EXPECT_EQ(qualify().granted_tickets(), 10);
    EXPECT_EQ(info().granted_tickets(), 0);
    play(HOLE_1 + 1, 1);

    // A new event wipes the ladder but not the qualification. Free hole 0 means none, and progress
    // -1 means that no hole of this event has been won.
    now += Calendar::EVENT_LENGTH;
    const msg::PlayerInfo fresh = info();
    EXPECT_EQ(fresh.granted_tickets(), 10);
    EXPECT_EQ(fresh.free_tournament_hole_id(), 0);
    EXPECT_EQ(fresh.tournament_prize_progress(), -1);
}

// Each step plays one hole and checks the running state, so the order of the steps matters: every
// row's expectations build on the tickets and the free hole left by the row before.
TEST_F(ServerTournaments, TheLadderIsFreeAfterAWinAndPaysEachPrizeOnce) {
    const msg::PlayerInfo before = qualify();
    struct Step {
        int index, stars, tickets, freeHole, tokensWon;
    };
    // The first play costs 2 of the 10 tickets, and its win makes the second hole free, so the
    // next row still shows 8. Losing the free third hole takes the free play away, and trying it
    // again costs 2. Winning the second hole anew costs 3, frees the third again and pays no
    // further tokens. The last loss, on another hole, leaves the free one alone.
    for (const Step step : {Step{0, 1, 8, HOLE_1 + 1, 0},
                            {1, 2, 8, HOLE_1 + 2, 25},
                            {2, 0, 8, 0, 25},
                            {2, 0, 6, 0, 25},
                            {1, 3, 3, HOLE_1 + 2, 25},
                            {0, 0, 1, HOLE_1 + 2, 25}}) {
        const msg::PlayerInfo after = play(HOLE_1 + step.index, step.stars).player_info();
        EXPECT_EQ(after.tickets(), step.tickets);
        EXPECT_EQ(after.free_tournament_hole_id(), step.freeHole);
        // Counted from before the ladder, so the 25 is a running total and not the gain of one
        // step; it stays at 25 when the hole that paid it is won again.
        EXPECT_EQ(after.coins() - before.coins(), step.tokensWon);
        // These holes are paid for in tickets: lives stay the same even after the two losses.
        EXPECT_EQ(after.lives(), before.lives());
    }
    // One ticket is left and the fifth hole is not the free one, so the start is refused with the
    // same error as a lack of lives.
    EXPECT_EQ(errorOf(gameStart(HOLE_1 + 4)), msg::ErrorReply::NO_LIVES);
}

// The server's clock may run on to a later event and come back into this one, as a device's clock does under the game's
// own server: the ladder goes on where it was left, and pays none of its tickets or prizes again. Its last hole stays
// free to play again.
TEST_F(ServerTournaments, AnEventsLadderIsPaidOnceHoweverTheClockGoes) {
    qualify();
    win(HOLE_1, 20000);
    win(HOLE_1 + 1, 20000);
    const int coins = info().coins();
    // One and three events ahead are two different events, so each visit finds an event that has
    // granted nothing yet and gives ten tickets. Coming back gives none.
    for (const int64_t away : {int64_t{1}, int64_t{3}}) {
        SCOPED_TRACE(away);
        now += away * Calendar::EVENT_LENGTH;
        EXPECT_EQ(info().granted_tickets(), 10);
        now -= away * Calendar::EVENT_LENGTH;
        const msg::PlayerInfo back = info();
        EXPECT_EQ(back.granted_tickets(), 0);
        // Holes 0 and 1 were won before the clock moved, so the third is still free and the
        // progress is 1, the index of the last hole won.
        EXPECT_EQ(back.free_tournament_hole_id(), HOLE_1 + 2);
        EXPECT_EQ(back.tournament_prize_progress(), 1);
    }
    EXPECT_EQ(board().player_score(), 40000);
    // A repeated win still adds its points to the event, from 40000 to 60000, while the tokens of
    // its prize are not paid a second time.
    win(HOLE_1 + 1, 20000);
    EXPECT_EQ(info().coins(), coins);
    EXPECT_EQ(board().player_score(), 60000);

    constexpr int LAST_PRIZE = 1008;
    const int prizesBefore = itemCount(LAST_PRIZE);
    give(server::ITEM_TICKET, 100);
    for (int hole = HOLE_1 + 2; hole < HOLE_1 + Calendar::HOLES; ++hole) win(hole, 20000);
    const int last = HOLE_1 + Calendar::HOLES - 1;
    EXPECT_EQ(info().free_tournament_hole_id(), last);
    now += Calendar::EVENT_LENGTH;
    // The request is what shows the server the later event; moving the clock out and back with
    // nothing asked in between would test nothing.
    info();
    now -= Calendar::EVENT_LENGTH;
    const msg::PlayerInfo top = info();
    EXPECT_EQ(top.free_tournament_hole_id(), last);
    // There is no hole after the last to set free, so winning it leaves the same hole free, and
    // the play takes no ticket.
    const msg::PlayerInfo replayed = play(last, 3).player_info();
    EXPECT_EQ(replayed.tickets(), top.tickets());
    EXPECT_EQ(replayed.free_tournament_hole_id(), last);
    EXPECT_EQ(itemCount(LAST_PRIZE), prizesBefore + 1) << "the last hole's prize, once";
}

// The points of a submission count only where a win stands behind them, and only once. A
// submission before any win leaves the player unranked, which the board shows as rank 0.
TEST_F(ServerTournaments, AScoreCountsOnceForEachWinAndMovesTheRank) {
    qualify();
    send(submission(5000));
    EXPECT_EQ(board().player_rank(), 0);

    win(HOLE_1, 20000);
    // win() has submitted these points already. This second, equal submission must add nothing, so
    // the board below still shows 20000 and 3 stars.
    send(submission(20000));
    const auto first = board();
    EXPECT_EQ(first.player_score(), 20000);
    EXPECT_EQ(first.player_stars(), 3);

    win(HOLE_1 + 1, 20000);
    const auto second = board();
    EXPECT_EQ(second.player_score(), 40000);
    // Three medals of the first hole and four of the second, whose bonus medal counts among them.
    EXPECT_EQ(second.player_stars(), 7);
    EXPECT_LT(second.player_rank(), first.player_rank());
    // Index 1 puts the player in the second neighbour slot, neighbor1, so one entrant ahead of the
    // player is shown in neighbor0.
    ASSERT_EQ(second.neighbor_score_index(), 1);
    EXPECT_EQ(second.neighbor1().rank(), second.player_rank());

    auto forged = submission(20000);
    // One flipped bit is enough to have an otherwise good submission refused.
    forged.set_checksum1(forged.checksum1() ^ 1);
    EXPECT_EQ(errorOf(forged), msg::ErrorReply::CHEAT);
}

// Medals come from the stars sent with the play, bounded by what the hole can give: 9 stars count
// as 4. The totals on the board are then 2, 6 and 10.
TEST_F(ServerTournaments, AWinCountsItsStarsWithTheBonusMedalsAmongThem) {
    qualify();
    // The second hole has a bonus medal, so a win brings 2 to 4 medals.
    struct Case {
        int starsSent, medals;
    };
    int total = 0;
    int score = 10000;
    for (const Case c : {Case{2, 2}, {4, 4}, {9, 4}}) {
        // The points differ from play to play, so a submission cannot be taken for a repeat of an
        // earlier one.
        play(HOLE_1 + 1, c.starsSent, ++score);
        ASSERT_EQ(errorOf(submission(score)), NO_ERROR_REPLY);
        total += c.medals;
        EXPECT_EQ(board().player_stars(), total) << c.starsSent;
    }
}

// The game begins in one event and ends in the next. It then belongs to neither: no prize, no free
// hole, and no place on the board of the later event, which is the one that submission() and
// board() name once the clock has moved.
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

// Follows one win through both payouts. While the event runs nothing waits; once it is over its
// prize can be claimed, and the claim also adds season points; once the season is over, its own
// prize waits. Each claim is gone after it has been taken.
TEST_F(ServerTournaments, TheEventAndThenTheSeasonPayOnce) {
    qualify();
    win(HOLE_1, 20000);
    EXPECT_TRUE(waiting(msg::ClaimPrize::TOURNAMENT).empty());

    now += Calendar::EVENT_LENGTH;
    const msg::ClaimPrize claim = waiting(msg::ClaimPrize::TOURNAMENT).at(0);
    const double tokens = info().coins();
    // The waiting claim itself is sent back as the request. It is sent a second time on the next
    // line, and the coins below must have grown by one prize only.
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
        // The tiers cover the places without gaps: the first starts at place 1 and each later one
        // starts right below the bottom of the one before.
        EXPECT_EQ(season.ranks(index).top(), index ? season.ranks(index - 1).bottom() + 1 : 1);
    }
    const auto standing = ask<msg::GetSeasonPlayerDataReply>(msg::GetSeasonPlayerData());
    // The season's score has two sources: the one hole won, and the points that the claim of the
    // finished event reported.
    EXPECT_EQ(standing.score(), season.points_per_hole_won() + award.season_point_info().season_points_earned());
    msg::GetSeasonScores request;
    request.set_id(season.season_id());
    const auto scores = ask<msg::GetSeasonScoresReply>(request);
    // prize_tier counts from 1, the list of tiers from 0.
    const msg::SeasonRank& tier = season.ranks(standing.prize_tier() - 1);
    EXPECT_THAT(scores.player_score().place(), testing::AllOf(testing::Ge(tier.top()), testing::Le(tier.bottom())));

    // The end time is already outside the season: at that exact millisecond its prize is waiting.
    now = static_cast<int64_t>(season.end_time());
    const auto reward = ask<msg::ClaimPrizeReply>(waiting(msg::ClaimPrize::SEASON).at(0));
    EXPECT_EQ(reward.id(), season.season_id());
    EXPECT_EQ(reward.prize(0).item_id(), season.ranks(4).prize());
    EXPECT_TRUE(waiting(msg::ClaimPrize::SEASON).empty());
}

// Each entrant's place, its neighbours, its share of the field and its prize bracket are those of the whole event read
// in order, in every mode: ties of medals and points, the earlier to reach them ahead, a player ahead of a gopher of
// the same, and wins whose submission comes later, beside wins of players that are no accounts. So they stay once a
// start builds the standings of an older database.
TEST_F(ServerTournaments, EachPlaceIsThatOfTheWholeEventInEveryMode) {
    // The database has to be a file here, as the test later opens it on its own; restart() brings
    // the server up with the new folder. It comes before the sign-ins, so that the accounts are
    // made in that file.
    const ScratchFolder folder;
    options.dataFolder = folder.path;
    restart();
    std::map<std::string, int> players;
    for (const char* user : {"ann", "bob", "cy", "dot"}) {
        signIn(credentials(user));
        // playerId() is that of whoever is signed in, so it is read right after each sign-in.
        players[user] = playerId();
    }
    // Reads the whole event once and holds every player's board against it. Indices into the
    // standings count from 0, ranks on the board from 1, and rank 0 stands for a player without a
    // counted win, such as dot here.
    const auto expectEveryPlace = [&](const std::string& when) {
        const server::Standings all = standings();
        const int prizes = 5;
        for (const auto& [user, id] : players) {
            signIn(credentials(user));
            const auto reply = board();
            SCOPED_TRACE(fmt::format("{} {} in {}", user, when,
                                     Json::write(Value(static_cast<int64_t>(Calendar::eventAt(now))))));
            EXPECT_EQ(reply.num_scores(), std::ssize(all));
            ASSERT_EQ(reply.scores_size(), std::min<int>(5, static_cast<int>(all.size())));
            for (int index = 0; index < reply.scores_size(); ++index) {
                EXPECT_EQ(reply.scores(index).score(), all[index].score) << index;
                EXPECT_EQ(reply.scores(index).stars(), all[index].medals) << index;
            }
            const auto own = server::indexOf(all, id);
            EXPECT_EQ(reply.player_rank(), own ? *own + 1 : 0);
            if (!own) continue;
            EXPECT_EQ(reply.player_score(), all[*own].score);
            EXPECT_EQ(reply.percentile(), server::percentileAt(all, *own));
            // Brackets count from 0, so the value 5, one past the last, tells that the entrant is
            // in none.
            EXPECT_EQ(reply.reward_tier(), all[*own].bracket.value_or(prizes));
            // The standings index of the entrant in neighbor0. A player of rank 8 shown in slot 1
            // gives 8 - 1 - 1 = 6, the entrant of rank 7. The loop below stops early where the
            // standings end before the four slots do.
            const int first = reply.player_rank() - 1 - reply.neighbor_score_index();
            const msg::TournamentScore* near[] = {&reply.neighbor0(), &reply.neighbor1(), &reply.neighbor2(),
                                                  &reply.neighbor3()};
            for (int slot = 0; slot < 4 && first + slot < std::ssize(all); ++slot) {
                EXPECT_EQ(near[slot]->rank(), first + slot + 1) << slot;
                EXPECT_EQ(near[slot]->score(), all[first + slot].score) << slot;
                EXPECT_EQ(near[slot]->stars(), all[first + slot].medals) << slot;
            }
        }
    };
    for (int event = 0; event < 5; ++event, now += Calendar::EVENT_LENGTH) {
        // Two entrants tie at 7 medals and 40000 points, two at 3 and 90000, and one has 7 medals
        // but fewer points. Ann's win below makes a third at 7 and 40000, later than both. The
        // same ids serve in all five events, as addEntrant() keeps accounts that exist.
        enter(100'000, {{7, 40000}, {3, 90000}, {7, 40000}, {12, 10000}, {7, 39000}, {3, 90000}, {1, 500}});
        const server::Standings before = standings();
        // Taken before the players' wins are added, so that bob can be given exactly the medals
        // and points of the best gopher.
        const auto gopher = std::ranges::find_if(before, [](const auto& each) { return !each.isPlayer(); });
        ASSERT_NE(gopher, before.end());
        service->transact([&](server::Call& call) {
            // Writes the win alone and adds no account, unlike enter(): the players have theirs,
            // and the two large ids further down must stay without one.
            const auto win = [&](int player, int medals, int score, bool submitted) {
                call.db.run(
                    "INSERT INTO tournament_wins (player, event, score, medals, submitted) VALUES (?, ?, ?, ?, ?)",
                    player, Calendar::eventAt(now), score, medals, submitted);
            };
            win(players["ann"], 7, 40000, true);
            win(players["bob"], gopher->medals, gopher->score, true);
            // Cy's two wins add up to 7 medals and 90000 points, but none of it may count in the
            // first round of checks, as neither is submitted yet.
            win(players["cy"], 3, 45000, false);
            win(players["cy"], 4, 45000, false);
            // Of players that are no accounts, as a damage may leave them, at the top and at the bottom: neither
            // stands in the event nor counts in its field.
            win(99'999'999, 50, 900000, true);
            win(99'999'998, 0, 1, true);
        });
        // These wait unsubmitted too, among them another tie at 7 and 40000 and an entrant with
        // neither medals nor points, who enters the field only by the update below.
        enter(200'000, {{20, 1}, {2, 2}, {7, 40000}, {0, 0}}, false);
        expectEveryPlace("before the later submissions");
        service->transact([&](server::Call& call) {
            // Submits the waiting wins of this event alone. The range also takes in the two ids
            // without accounts, whose wins were submitted from the start.
            call.db.run("UPDATE tournament_wins SET submitted = 1 WHERE event = ? AND (player >= 200000 OR player = ?)",
                        Calendar::eventAt(now), players["cy"]);
        });
        expectEveryPlace("after them");
    }
    // The loop has moved the clock past the fifth event; one step back returns to the last event
    // that has wins.
    now -= Calendar::EVENT_LENGTH;
    // The server lets go of the database file before a second connection changes its tables, and
    // the inner block closes that connection again before the server restarts.
    service.reset();
    {
        SQLite::Database older((folder.path / "server.sqlite").string(), SQLite::OPEN_READWRITE);
        for (const char* name :
             {"event_standings_of_new_win", "event_standings_of_changed_win", "event_standings_of_removed_win"}) {
            older.exec(std::string("DROP TRIGGER ") + name);
        }
        // Only the derived tables go. The wins stay, and from them the restarted server has to
        // arrive at the same places.
        older.exec("DROP TABLE event_standings; DROP TABLE event_fields");
    }
    restart();
    expectEveryPlace("after the start");
}

// An event's board and a player's place read the entrants ahead of the player, not the thousands behind: counted in
// SQLite's steps, the same beside a few and beside thousands.
TEST_F(ServerTournaments, AnEventsBoardReadsOnlyTheTopAndThoseAhead) {
    qualify();
    win(HOLE_1, 20000);
    const auto stepsOfBoard = [&] {
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            // SQLite calls back about once in every 100 instructions of its virtual machine, so
            // the count is in hundreds. The callback has to return 0, hence the comma expression:
            // any other value would interrupt the query.
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 100,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        const auto reply = board();
        service->transact([](server::Call& call) {
            // The handler points at a local variable, so it must be taken off before the lambda
            // returns; a later query would otherwise write through a dead pointer.
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        return std::pair(steps, reply.player_rank());
    };
    // Ten entrants ahead of the player's 3 medals and 20000 points, and ten behind.
    enter(100'000, std::vector<std::pair<int, int>>(10, {40, 900'000}));
    enter(200'000, std::vector<std::pair<int, int>>(10, {1, 100}));
    const auto [few, rank] = stepsOfBoard();
    std::vector<std::pair<int, int>> behind;
    behind.reserve(5000);
    // All 5000 have 1 or 2 medals and 100 to 599 points, less than the player on both counts, so
    // the rank cannot change and only the cost of reading could.
    for (int entrant = 0; entrant < 5000; ++entrant) behind.emplace_back(1 + entrant % 2, 100 + entrant % 500);
    enter(300'000, behind);
    const auto [many, sameRank] = stepsOfBoard();
    EXPECT_EQ(sameRank, rank);
    // The bound leaves room for small differences, such as deeper indexes: 30 counts beside the
    // few would allow up to 69 beside the many.
    EXPECT_LT(many, 2 * few + 10) << few << " steps beside 20 entrants";
}

} // namespace

namespace {

// Takes over the clock, the wins and the helpers of the event tests, as a season's points come
// from its events. The tests written for the base fixture are not run again for this one.
class ServerSeasons : public ServerTournaments {
protected:
    int season() const { return Calendar::seasonOf(Calendar::eventAt(now)); }

    msg::GetSeasonScoresReply seasonBoard() {
        msg::GetSeasonScores request;
        request.set_id(season());
        return ask<msg::GetSeasonScoresReply>(request);
    }

    // The whole season, read in order.
    server::Standings seasonStandings() {
        // As standings() does for an event, this gives the season's order by a direct call, to
        // hold the replies against.
        const server::Registry registry(options);
        const Calendar calendar(registry);
        server::Standings all;
        service->transact([&](server::Call& call) { all = server::seasonStandings(call, calendar, season()); });
        return all;
    }

    // So many submitted wins in the event that is `back` before this one.
    void winIn(int back, int player, int wins, int medals, int score) {
        // The medals and points are those of each single win, so three wins of 9 medals bring 27.
        // They are written as submitted, and the player may be a guest id or one who has signed
        // in.
        service->transact([&](server::Call& call) {
            addEntrant(call, player);
            for (int each = 0; each < wins; ++each) {
                call.db.run(
                    "INSERT INTO tournament_wins (player, event, score, medals, submitted) VALUES (?, ?, ?, ?, 1)",
                    player, Calendar::eventAt(now) - back, score, medals);
            }
        });
    }

    // Compares every part of the season's replies with the season read as a whole: the rows of
    // each tier, the player's own place, score and tier, and the neighbours.
    void expectEveryPlace(const std::map<std::string, int>& players, const std::string& when) {
        const server::Standings all = seasonStandings();
        // Takes places that count from 1. The ASSERT leaves the lambda when the place is past the
        // end, before the standings are read at that index.
        const auto same = [&](const msg::SeasonScore& row, int place) {
            ASSERT_LE(place, std::ssize(all));
            EXPECT_EQ(row.place(), place);
            EXPECT_EQ(row.score(), all[place - 1].score) << place;
            EXPECT_EQ(row.accountid(), all[place - 1].entrant) << place;
        };
        for (const auto& [user, id] : players) {
            signIn(credentials(user));
            SCOPED_TRACE(fmt::format("{} {}", user, when));
            const auto reply = seasonBoard();
            const auto season = ask<msg::GetCurrentSeasonDataReply>(msg::GetCurrentSeasonData()).season();
            ASSERT_EQ(reply.rank_scores_size(), season.ranks_size());
            for (int tier = 0; tier < season.ranks_size(); ++tier) {
                const msg::SeasonRank& rank = season.ranks(tier);
                const auto& rows = reply.rank_scores(tier);
                // A tier lists its first four places at most, and fewer where the tier or the
                // field is shorter. For a tier of places 6 to 12, a field of 100 gives 4 rows, a
                // field of 7 gives 2, and a field of 3 gives -2, clamped to 0.
                const int listed = std::clamp(static_cast<int>(all.size()) - rank.top() + 1, 0,
                                              std::min(4, rank.bottom() - rank.top() + 1));
                ASSERT_EQ(rows.top_scores_size(), listed) << tier;
                for (int row = 0; row < listed; ++row) same(rows.top_scores(row), rank.top() + row);
                // A tier's last row is there only once the field reaches its bottom place.
                EXPECT_EQ(rows.has_last_score(), rank.bottom() <= std::ssize(all)) << tier;
                if (rows.has_last_score()) same(rows.last_score(), rank.bottom());
            }
            const auto own = server::indexOf(all, id);
            const auto data = ask<msg::GetSeasonPlayerDataReply>(msg::GetSeasonPlayerData());
            EXPECT_EQ(data.score(), own ? all[*own].score : -1);
            // The tier in the reply counts from 1, and -1 serves both for a player without a place
            // and for one past the last tier.
            EXPECT_EQ(data.prize_tier(), own && all[*own].bracket ? *all[*own].bracket + 1 : -1);
            EXPECT_EQ(reply.has_player_score(), own.has_value());
            if (!own) continue;
            same(reply.player_score(), *own + 1);
            // Of the three entrants from the one ahead on, the player is left out. Index 5 gives
            // neighbours 4 and 6; the leader, with none ahead, gives 1 and 2; the last in the
            // field gives only the one ahead.
            const int first = std::max(*own - 1, 0);
            std::vector<int> near;
            for (int index = first; index < std::min<int>(first + 3, static_cast<int>(all.size())); ++index) {
                if (index != *own) near.push_back(index);
            }
            ASSERT_EQ(reply.neighbor_scores_size(), std::ssize(near));
            for (int slot = 0; slot < std::ssize(near); ++slot) same(reply.neighbor_scores(slot), near[slot] + 1);
        }
    }
};

// Each place, top and tier of a season's board is that of the whole season read in order: the points of holes and of
// the brackets of events that are over, ties among players and with gophers, entrants whom nobody plays, and once a
// start builds the season's points of an older database.
TEST_F(ServerSeasons, EachPlaceIsThatOfTheWholeSeason) {
    const ScratchFolder folder;
    options.dataFolder = folder.path;
    restart();
    std::map<std::string, int> players;
    for (const char* user : {"ann", "bob", "cy", "dot"}) {
        signIn(credentials(user));
        players[user] = playerId();
    }
    // Nobody has played yet, so this covers the replies for players without a place.
    expectEveryPlace(players, "before any win");
    // Ann and bob have equal wins in an event that is over, so they tie there; bob's further win
    // falls in a later event, also over. Cy's wins are in the running event, which has no bracket
    // to pay yet.
    winIn(5, players["ann"], 3, 9, 30000);
    winIn(5, players["bob"], 3, 9, 30000);
    winIn(3, players["bob"], 1, 2, 500);
    winIn(0, players["cy"], 2, 6, 20000);
    // Spreads thirty guests over the running event and the six before it, with 1 to 4 wins each.
    // Guest 9, for one, gets two wins of 7 medals in the event two back.
    for (int guest = 0; guest < 30; ++guest) winIn(guest % 7, 100'000 + guest, 1 + guest % 4, 3 + guest % 5, 9000);
    expectEveryPlace(players, "with wins");
    // A guest and a player as good as gophers, one deep in the board and one at its top.
    const server::Standings all = seasonStandings();
    std::vector<server::Standing> gophers;
    std::ranges::copy_if(all, std::back_inserter(gophers), [](const auto& each) { return !each.isPlayer(); });
    ASSERT_GE(gophers.size(), 2U);
    const server::Standing ahead = gophers.front();
    const server::Standing deep = gophers[gophers.size() / 2];
    // Divides by ten to turn season points into a number of wins. A player without a place needs
    // the gopher's whole score, one who has a place only the gap. The fallback to index 0 merely
    // keeps the read in range, as the result is not used in that case.
    const int atTop = (ahead.score - all[server::indexOf(all, players["dot"]).value_or(0)].score) / 10;
    if (!server::indexOf(all, players["dot"]))
        winIn(0, players["dot"], ahead.score / 10, 1, 100);
    else
        winIn(0, players["dot"], atTop, 1, 100);
    winIn(0, 200'000, deep.score / 10, 1, 100);
    expectEveryPlace(players, "with ties");
    // With the event over, its brackets pay season points as well, which can reorder the whole
    // board.
    now += Calendar::EVENT_LENGTH;
    expectEveryPlace(players, "once the event is over");

    service.reset();
    {
        SQLite::Database older((folder.path / "server.sqlite").string(), SQLite::OPEN_READWRITE);
        // Takes away what the server keeps ready for seasons, while the wins remain to build it
        // from again.
        older.exec("DROP TRIGGER season_points_of_new_standing; DROP TRIGGER season_points_of_removed_standing; "
                   "DROP TABLE season_rules; DROP TABLE closed_events; DROP TABLE event_brackets; "
                   "DROP TABLE season_points");
    }
    restart();
    expectEveryPlace(players, "after the start");
    // The wins taken back lie in events that are already over, so more than bob's own points may
    // change: entrants behind him in those events can move up a bracket.
    service->transact(
        [&](server::Call& call) { call.db.run("DELETE FROM tournament_wins WHERE player = ?", players["bob"]); });
    expectEveryPlace(players, "once a win of an event that is over is taken back");
}

// A season's board and a player's place read the entrants ahead of the player, not the thousands behind: counted in
// SQLite's steps, the same beside a few and beside thousands, its events that are over closed once.
TEST_F(ServerSeasons, ASeasonsBoardReadsOnlyTheTopAndThoseAhead) {
    qualify();
    win(HOLE_1, 20000);
    const auto stepsOfBoard = [&] {
        // Asked once before the counting starts, so that the work of closing the events that are
        // over is not part of the measure.
        seasonBoard();
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 100,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        const auto reply = seasonBoard();
        // The player's data is asked for while the handler is still on, so the count covers this
        // request as well as the board.
        const auto data = ask<msg::GetSeasonPlayerDataReply>(msg::GetSeasonPlayerData());
        service->transact([](server::Call& call) {
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        return std::tuple(steps, reply.player_score().place(), data.score());
    };
    // Forty wins each put these twenty well up in the season, spread over the running event and
    // the two before it. The 5000 added later have one small win each and may move neither the
    // player's place nor the score.
    for (int entrant = 0; entrant < 20; ++entrant) winIn(entrant % 3, 100'000 + entrant, 40, 5, 900'000);
    const auto [few, place, score] = stepsOfBoard();
    for (int entrant = 0; entrant < 5000; ++entrant) winIn(entrant % 3, 300'000 + entrant, 1, 1, 100);
    const auto [many, samePlace, sameScore] = stepsOfBoard();
    EXPECT_EQ(samePlace, place);
    EXPECT_EQ(sameScore, score);
    EXPECT_LT(many, 2 * few + 10) << few << " steps beside 20 entrants";
}

} // namespace

// An entrant exactly on a bracket's edge is in it, and one a place, a medal or a point past it is in the next, in each
// mode; past the last bracket, and past the season's last tier, there is none.
TEST(ServerBrackets, AnEntrantOnABracketsEdgeIsInIt) {
    // The index counts from 0 within a field of so many entrants, and so does the bracket, with
    // nullopt for none. Medals and score matter only in the modes that go by them.
    struct Case {
        const char* theme;
        int index, field, medals, score;
        std::optional<int> bracket;
    };
    // For Place each threshold is itself the last place of its bracket: index 4 is the fifth place
    // and falls under the threshold of 5, the last one.
    const char* const place = R"({"mode": "Place", "thresholds": [1, 2, 3, 4, 5]})";
    // For Count the thresholds are sizes that add up, to 1, 5, 15, 30 and 100 places. Index 4, the
    // fifth place, closes the second bracket, and index 100 is past them all.
    const char* const count = R"({"mode": "Count", "thresholds": [1, 4, 10, 15, 70]})";
    // These add up as well, to 5, 15, 30, 60 and 90 percent. In a field of 21 the first entrant is
    // at 4.8 percent, inside the first bracket, and the second at 9.5, in the next.
    const char* const percent = R"({"mode": "Percent", "thresholds": [5, 10, 15, 30, 30]})";
    // Tally and Points ask for at least so many medals or points, whatever the place: 80 medals at
    // index 50 reach the first bracket, while 79 at index 0 do not.
    const char* const tally = R"({"mode": "Tally", "thresholds": [80, 50, 25, 10, 1]})";
    const char* const points = R"({"mode": "Points", "thresholds": [400000, 250000, 120000, 50000, 1000]})";
    const Case cases[] = {
        {place, 4, 100, 0, 0, 4},        {place, 5, 100, 0, 0, std::nullopt},
        {count, 0, 200, 0, 0, 0},        {count, 1, 200, 0, 0, 1},
        {count, 4, 200, 0, 0, 1},        {count, 5, 200, 0, 0, 2},
        {count, 99, 200, 0, 0, 4},       {count, 100, 200, 0, 0, std::nullopt},
        {percent, 4, 100, 0, 0, 0},      {percent, 5, 100, 0, 0, 1},
        {percent, 0, 21, 0, 0, 0},       {percent, 1, 21, 0, 0, 1},
        {percent, 89, 100, 0, 0, 4},     {percent, 90, 100, 0, 0, std::nullopt},
        {tally, 50, 100, 80, 0, 0},      {tally, 0, 100, 79, 0, 1},
        {tally, 0, 100, 1, 0, 4},        {tally, 0, 100, 0, 0, std::nullopt},
        {points, 50, 100, 0, 400000, 0}, {points, 0, 100, 0, 399999, 1},
        {points, 0, 100, 0, 1000, 4},    {points, 0, 100, 0, 999, std::nullopt},
    };
    for (const auto& [theme, index, field, medals, score, bracket] : cases) {
        const server::Standing standing{.entrant = 1, .medals = medals, .score = score};
        EXPECT_EQ(server::bracketOf(Json::parseOrThrow(theme), standing, index, field), bracket)
            << theme << " at " << index << " of " << field << ", " << medals << " medals, " << score << " points";
    }

    // The share of the field as good or better, rounded up: the first of 21 is in the top 5%, the 21st in the 100%.
    const std::tuple<int, int, int> shares[] = {{0, 20, 5}, {0, 21, 5}, {1, 20, 10}, {19, 21, 96}, {20, 21, 100}};
    // Index 19 of 21 is the twentieth entrant, at 95.2 percent, which becomes 96.
    for (const auto& [index, field, share] : shares) EXPECT_EQ(server::percentileAt(index, field), share) << index;

    // A tier's bottom is its last place, counted from 1. Index 4 is therefore the fifth place and
    // still in the first tier, and index 22, place 23, is in none.
    const Value tiers = Json::parseOrThrow(R"([{"bottom": 5}, {"bottom": 12}, {"bottom": 22}])");
    const std::pair<int, std::optional<int>> seasonTiers[] = {
        {0, 0}, {4, 0}, {5, 1}, {11, 1}, {12, 2}, {21, 2}, {22, std::nullopt}};
    for (const auto& [index, tier] : seasonTiers) EXPECT_EQ(server::tierAt(tiers, index), tier) << index;
}
