// Tournament events as the client reads and watches them, their leaderboards, and the season's.
#include "PlayerFixture.h"

#include "base/Json.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/tournaments/NewLeaderboardCache.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/model/tournaments/TournamentMonitor.h"
#include "platform/Clock.h"
#include "support/SignedInFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Events here are placed relative to the server's clock, in whole seconds as their start and end
// fields hold them. The division drops the milliseconds, and a negative argument gives a moment in
// the past. Tests pass these moments through eventFrom to announce, then move the clock and read
// the outcome from TournamentEvent's static methods or from what Screens recorded.
int64_t secondsFromNow(int seconds) {
    return TolvanePelmo::ServerTime().getCurrentDate().milliseconds / 1000 + seconds;
}

// Starts from a small event that the reader accepts and lays the given members over it. A member
// replaces the whole value of that name, so "strings" or "tournaments" in json are not merged with
// what was there. The result has no tournament, and so no span, unless json brings one.
Value eventWith(const std::string& json) {
    Value event = Json::parseOrThrow(R"({"id": 1, "course_id": 1000005, "mode_thresholds": [1], "strings": {}})");
    const Value changes = Json::parseOrThrow(json);
    for (const auto& [key, value] : changes.members()) event.set(key, value);
    return event;
}

// With one tournament, whose id is ten times the event's.
Value eventFrom(int start, int end, const std::string& json = "{}") {
    Value event = eventWith(json);
    // Added after json is applied, so the id follows an overridden one: event 3 gets tournament
    // 30. The event itself is given no start or end here; it takes its span from this tournament.
    event.edit("tournaments")
        .push(Value::Object{
            {"id", event["id"].asInt() * 10}, {"start", secondsFromNow(start)}, {"end", secondsFromNow(end)}});
    return event;
}

// Hands over the whole list of events, so a second call within a test replaces what the first
// announced.
void announce(Value::Array events) {
    TournamentEvent::init(std::move(events));
}

// Index 0 is the ladder's first hole. The tests below write hole data for rung(3) under the key
// 1000014, which must change if FIRST_HOLE_ID does.
Ref<HoleDescriptor> rung(int index) {
    return MapCourses::getHoleByID(TournamentEvent::FIRST_HOLE_ID + index);
}

// Plugs one object into three ports, so that calls arriving through different ports land in a
// single list and their order can be checked. The callbacks it receives are not run, so code under
// test that waited for one would get no further.
struct Screens : TournamentScreens, MapView, AppFlows {
    Screens() {
        TournamentScreens::plug(*this);
        MapView::plug(*this);
        AppFlows::plug(*this);
    }
    bool mapShowing() override { return true; }
    bool anyDialogOpen() override { return dialogOpen; }
    void queueBanner(Banner banner, int number) override {
        // Indexed by the enumerator's value, so the words must stay in the order of Banner's
        // enumerators. The index is not checked.
        const char* kind = std::array{"started", "ending", "ended"}[static_cast<int>(banner)];
        // The parentheses make the right-hand side a std::string first; two C strings can't be
        // joined with a plus.
        seen.push_back(kind + (" " + std::to_string(number)));
    }
    void queueTicketsGrant(int tickets) override { seen.push_back("grant " + std::to_string(tickets)); }
    void queueSummaryDialog(bool, const Callback<>&) override { seen.emplace_back("live"); }
    void showNotConnected() override { seen.emplace_back("not connected"); }
    void reloadTournamentData(Callback<>) override { seen.emplace_back("reload"); }

    // Set by a test to hold back the monitor's announcements.
    bool dialogOpen = false;
    std::vector<std::string> seen;
};

using TournamentEvents = PlayerFixture;

TEST_F(TournamentEvents, TheClockAndTheLockChooseTheCurrentEvent) {
    // Event 1 ended 60 seconds ago and event 2 ended 30 seconds ago, event 3 is running but locked
    // by a code, event 4 starts in 5 seconds, and event 0 has no tournament.
    announce({eventFrom(-90, -60, R"({"id": 1})"), eventFrom(-60, -30, R"({"id": 2})"),
              eventFrom(-30, 5, R"({"id": 3, "code": "Fore"})"), eventFrom(5, 90, R"({"id": 4})"),
              eventWith(R"({"id": 0})")});
    // Event 3 is the one running, but its code has not been entered, so there is no current event.
    EXPECT_FALSE(TournamentEvent::getCurrentEvent());
    EXPECT_EQ(TournamentEvent::getLastEvent()->id(), 2);
    EXPECT_EQ(TournamentEvent::getNextEvent()->id(), 4);
    // Without a span an event is in none of the three states, so code can't take "not past and not
    // future" to mean active.
    const auto spanless = TournamentEvent::getEvent(0);
    EXPECT_FALSE(spanless->isActive() || spanless->isPast() || spanless->isFuture());

    // The stored code matches "Fore" without regard to case, which unlocks event 3 and its
    // tournament 30.
    LocalStorage::Data().set("entryCode", "FORE");
    EXPECT_EQ(TournamentEvent::getCurrentTournamentID(), 30);
    // Seven seconds on, event 3 has passed its end at 5 and event 4 has passed its start at 5.
    // Event 4 carries no code, so it is current at once.
    advanceSeconds(7);
    EXPECT_EQ(TournamentEvent::getCurrentTournamentID(), 40);
}

// A tournament, and its event, runs from the moment of its start to the moment before its end: on either side of each,
// a second away, and at it.
TEST_F(TournamentEvents, AnEventRunsFromItsStartUpToItsEnd) {
    announce({eventFrom(60, 120)});
    const auto event = TournamentEvent::getEvent(1);
    const auto tournament = event->getTournament(10);
    // Advances by the distance from the present to the target, so each moment in the table stands
    // on its own and steps don't add up. The moments are listed in time order, which keeps every
    // step forward.
    const auto moveTo = [](Date moment, int64_t seconds) {
        platform::Clock::advance(static_cast<double>(moment.milliseconds + seconds * 1000) -
                                 TolvanePelmo::ServerTime().currentTime());
    };
    struct Moment {
        Date of;
        int64_t seconds;
        bool future, active, started, past;
        int secondsLeft;
    };
    const Date start = tournament->timeStart();
    const Date end = tournament->timeEnd();
    // The edges differ by method. At the start itself the tournament is active, yet hasStarted is
    // still false; at the end itself it is neither active nor over, with 0 seconds remaining.
    // Before the start, the seconds remaining still count to the end: 1 + 60 = 61.
    for (const Moment& moment : {Moment{start, -1, true, false, false, false, 61},
                                 {start, 0, false, true, false, false, 60},
                                 {start, 1, false, true, true, false, 59},
                                 {end, -1, false, true, true, false, 1},
                                 {end, 0, false, false, true, false, 0},
                                 {end, 1, false, false, true, true, -1}}) {
        moveTo(moment.of, moment.seconds);
        // Reads the event and its only tournament side by side, since both must change state at
        // the same moments.
        const auto state = [&] {
            return std::tuple(event->isFuture(), event->isActive(), tournament->isActive(), tournament->hasStarted(),
                              event->isPast(), tournament->isOver(), tournament->getSecondsRemaining());
        };
        EXPECT_EQ(state(), std::tuple(moment.future, moment.active, moment.active, moment.started, moment.past,
                                      moment.past, moment.secondsLeft))
            << (moment.of == start ? "start" : "end") << " " << moment.seconds << " s";
    }
}

TEST_F(TournamentEvents, TournamentsAreSortedAndGiveTheEventItsSpan) {
    const auto event = make<TournamentEvent>(
        eventWith(R"({"tournaments": [{"id": 7, "start": 300, "end": 400}, {"id": 8, "start": 100, "end": 200}]})"));
    // Tournament 8 starts first, so it gives the event its start and tournament 7 its end, with
    // seconds turned into milliseconds. That also makes 7 the second by ordinal, which counts from
    // 1.
    EXPECT_EQ(event->startTime().milliseconds, 100'000);
    EXPECT_EQ(event->endTime().milliseconds, 400'000);
    EXPECT_EQ(event->getTournamentOrdinal(7), 2);
    EXPECT_EQ(event->getTournament(7)->name(), "TOURNEE 1");
}

// An event's and its tournaments' moments, at the end of what their field holds, lie no further ahead than a year, as
// far as a countdown to them can mean; one within it is as it came.
TEST_F(TournamentEvents, AnEventsMomentsLieWithinAYearAhead) {
    constexpr int YEAR = 365 * 86'400;
    // The first row is the largest value of an unsigned 32-bit field. In the second, the start a
    // second short of a year is kept, while the end a second past it is cut back to the year.
    for (const auto& [start, end, startsIn, endsIn] :
         {std::tuple{int64_t{4'294'967'295}, int64_t{4'294'967'295}, YEAR, YEAR},
          {secondsFromNow(YEAR - 1), secondsFromNow(YEAR + 1), YEAR - 1, YEAR},
          {secondsFromNow(60), secondsFromNow(120), 60, 120}}) {
        // The doubled braces are literal ones for fmt; {0} and {1} put the same start and end into
        // both the event and its tournament.
        const auto event = make<TournamentEvent>(eventWith(fmt::format(
            R"({{"start": {0}, "end": {1}, "tournaments": [{{"id": 7, "start": {0}, "end": {1}}}]}})", start, end)));
        const auto tournament = event->getTournament(7);
        EXPECT_EQ(std::tuple(tournament->getSecondsUntil(), tournament->getSecondsRemaining()),
                  std::tuple(startsIn, endsIn))
            << start << " to " << end;
        // The LL matters: a year in milliseconds is 31,536,000,000, more than an int holds.
        EXPECT_LE(event->endTime().milliseconds,
                  TolvanePelmo::ServerTime().getCurrentDate().milliseconds + YEAR * 1000LL);
    }
    // Nor does a countdown run longer once the clock has moved back two years since.
    const auto event = make<TournamentEvent>(eventWith(fmt::format(
        R"({{"tournaments": [{{"id": 7, "start": {}, "end": {}}}]}})", secondsFromNow(YEAR), secondsFromNow(YEAR))));
    // The event was read when its moments lay a year ahead; with the clock two years back they lie
    // three years ahead. The countdown must therefore be limited when it is asked for, not only
    // when the event is read.
    TolvanePelmo::ServerTime().syncTime(TolvanePelmo::ServerTime().currentTime() - 2.0 * YEAR * 1000);
    EXPECT_EQ(std::tuple(event->getTournament(7)->getSecondsUntil(), event->getSecondsUntilStart()),
              std::tuple(YEAR, YEAR));
}

TEST_F(TournamentEvents, AnUnreadableEventEndsTheListAndUnsafeFileNamesAreIgnored) {
    const Value unsafe = eventFrom(-9, 90, R"({"backgroundFile": "a/../../x.jpg", "soundFile": "/tmp/x.mp3"})");
    // The second event lacks fields that reading needs, and the throw stops the list there. The
    // first stays in place and is used below; the third, though well formed, is not reached.
    EXPECT_ANY_THROW(announce(
        {unsafe, Value::Object{{"id", 2}, {"mode_thresholds", Value::Array{1}}}, eventFrom(90, 99, R"({"id": 3})")}));
    EXPECT_FALSE(TournamentEvent::getEvent(3));

    const auto event = TournamentEvent::getCurrentEvent();
    // Sets up the course, so it comes before the checks. One name climbs out of its folder with
    // ".." and the other is an absolute path; the course shows and plays the game's files instead.
    event->initializeEvent();
    EXPECT_EQ(event->course()->background(), "textures/holes/background_skeeters.jpg");
    EXPECT_EQ(event->course()->music(), "sounds/Whispering.mp3");
}

TEST_F(TournamentEvents, TheLadderSetsCostsBonusesAndPrizes) {
    announce({eventFrom(-9, 90, R"({"ticket_cost": 2, "ticket_retry": 2, "progressive": 10,
        "hole_data": {"1000014": {"prize": {"item": 1, "quantity": 25}}}})")});
    // The two updates differ only in the last argument. Going from 9 to 10 raises the cost of the
    // hole from 2 tickets to 8.
    PlayerItems::updateHole(rung(3)->id(), 500, 2, 9);
    EXPECT_EQ(TournamentEvent::getTicketCost(rung(3)), 2);
    PlayerItems::updateHole(rung(3)->id(), 500, 2, 10);
    EXPECT_EQ(TournamentEvent::getTicketCost(rung(3)), 8);

    // Finishing with rung 2 frees the one after it, so clearing rung 2 leaves rung 3 free and its
    // cost at 0.
    TournamentEvent::makeNextHoleFree(rung(2));
    TournamentEvent::clearFreeHole(rung(2));
    EXPECT_EQ(TournamentEvent::getTicketCost(rung(3)), 0);
    TournamentEvent::makeNextHoleFree(rung(8));
    // For rung 8 the free hole is rung 8 itself, not the one above it.
    EXPECT_EQ(PlayerItems::getFreeHoleID(), rung(8)->id());

    // "progressive" pays its amount once per rung index: 10 times 3 is 30.
    EXPECT_EQ(TournamentEvent::getMedalBonusForHole(rung(3)), 30);
    EXPECT_EQ(TournamentEvent::getAvailablePrizeForHole(rung(3)).value().quantity, 25);
    // A claimed prize is no longer on offer, so the lookup comes back empty where it held 25 just
    // before.
    TournamentEvent::markPrizeClaimedForHole(rung(3));
    EXPECT_FALSE(TournamentEvent::getAvailablePrizeForHole(rung(3)));
}

// An event's numbers at the ends of their types hold tickets and prices that the screens can show, and a ticket that
// comes back no sooner than the clock can count, so that however long the game waited it adds no more than the cap.
TEST_F(TournamentEvents, AnEventsNumbersKeepToWhatTheyMean) {
    // One row takes each number to its upper end and the other to its lower. The values are beyond
    // an int or negative, so they must be limited before they are converted: casting 1e308 to an
    // int is undefined. The longest period, 2,073,600,000, still fits in 32 bits.
    for (const auto& [json, cap, period, cost] :
         {std::tuple{R"({"ticket_cap": 2147483647, "ticket_time": 1e308, "ticket_cost": 1e308})", 999, 2'073'600'000,
                     9'999'999},
          {R"({"ticket_cap": -2147483648, "ticket_time": -1e308, "ticket_cost": -1e308})", 0, 0, 0}}) {
        announce({eventFrom(-9, 90, json)});
        EXPECT_EQ(TournamentEvent::getTicketLimit(), cap) << json;
        EXPECT_EQ(TournamentEvent::getTicketRegenTime(), period) << json;
        EXPECT_EQ(TournamentEvent::getTicketCost(rung(1)), cost) << json;
    }
}

// An event's brackets, medal bonuses and least hole at the ends of their types keep to what they mean: a share of the
// players from none to all of them, a place or points from none, the points that one hole can pay, a hole from which
// the event opens; a hundred brackets at most.
TEST_F(TournamentEvents, AnEventsBracketsBonusesAndLeastHoleKeepToWhatTheyMean) {
    // Each row gives the mode its own range for thresholds: percentages stop at 100 and points at
    // 100,000,000, with 0 as the floor. The bonus is read for rung 3, so in the rows with a
    // "progressive_bonus" list it comes from index 3, and a -1 there pays 0. A threshold sent as
    // text, "-1", is read as a number and then limited like the others.
    const struct {
        const char* json;
        std::vector<int> thresholds;
        int bonus;
        int leastHole;
    } cases[] = {
        {R"({"mode": "Percent", "mode_thresholds": [2147483647, 1e308, 100, 101], "progressive": 2147483647,
             "min_holeid": 2147483647})",
         {100, 100, 100, 100},
         1'000'000,
         2'147'483'647},
        {R"({"mode": "Points", "mode_thresholds": [-2147483648, -1e308, 100000000, 100000001], "progressive": -1e308,
             "min_holeid": -2147483648})",
         {0, 0, 100'000'000, 100'000'000},
         0,
         -1},
        {R"({"mode": "Count", "mode_thresholds": [0, 5], "progressive_bonus": [0, 1, 2, 1e308], "min_holeid": 12})",
         {0, 5},
         1'000'000,
         12},
        {R"({"mode": "Tally", "mode_thresholds": ["-1"], "progressive_bonus": [0, 1, 2, -1]})", {0}, 0, 0},
    };
    for (const auto& [json, thresholds, bonus, leastHole] : cases) {
        announce({eventFrom(-9, 90, json)});
        const auto event = TournamentEvent::getCurrentEvent();
        // Stops the test if the event was refused, since the next lines dereference it.
        ASSERT_TRUE(event) << json;
        EXPECT_EQ(event->getTournamentThresholds(), thresholds) << json;
        EXPECT_EQ(TournamentEvent::getMedalBonusForHole(rung(3)), bonus) << json;
        EXPECT_EQ(event->minHoleID(), leastHole) << json;
    }
    // The array holds a thousand copies of 1, of which the event keeps a hundred.
    announce({eventFrom(-9, 90, Json::write(Value::Object{{"mode_thresholds", Value::Array(1000, Value(1))}}))});
    EXPECT_EQ(TournamentEvent::getCurrentEvent()->getTournamentThresholds().size(), 100U);
    // A rung's prize brings what a prize can.
    for (const auto& [given, quantity] : {std::pair{"2147483647", 9'999'999}, {"-1", 0}, {"9999999", 9'999'999}}) {
        // Literal braces are doubled for fmt, and the single pair {} takes the quantity. A
        // quantity of -1 becomes 0, but the prize is still there, so value() doesn't throw.
        announce({eventFrom(
            -9, 90,
            fmt::format(R"({{"hole_data": {{"1000014": {{"prize": {{"item": 1, "quantity": {}}}}}}}}})", given))});
        EXPECT_EQ(TournamentEvent::getAvailablePrizeForHole(rung(3)).value().quantity, quantity) << given;
    }
}

TEST_F(TournamentEvents, TicketsThatArriveBeforeTheirEventAreKept) {
    // No event is known yet, so there is no cap to hold the tickets to. The next ticket lies far
    // ahead, so none arrives by itself and disturbs the count.
    serverSays(R"({"tickets": 4, "next_ticket": 4e12})");
    announce({eventFrom(-9, 90, R"({"ticket_cap": 10, "ticket_time": 60})")});
    EXPECT_EQ(PlayerItems::getTickets(), 4);
}

// A refill bought with tokens fills the tickets at once, and the server hears of it with the next report: an answer
// that comes before then holds the tickets that the server had, and leaves the refill's, as it leaves the tokens
// that paid for it. Once the report has gone, the server's count is taken again.
TEST_F(TournamentEvents, ARefillNotYetReportedKeepsItsTicketsUntilTheServerHearsOfIt) {
    announce({eventFrom(-9, 90, R"({"ticket_cap": 10, "ticket_time": 60})")});
    serverSays(R"({"tickets": 8, "next_ticket": 4e12})");
    ASSERT_EQ(PlayerItems::getTickets(), 8);
    // The purchase goes in before the tickets are filled, and its presence is what makes the next
    // answer of 8 leave the 10 alone.
    PlayerItems::addPurchase(InAppProduct::SKU_TICKETS_REFILL, false);
    PlayerItems::setTickets(TournamentEvent::getTicketLimit());
    serverSays(R"({"tickets": 8, "next_ticket": 4e12})");
    EXPECT_EQ(PlayerItems::getTickets(), 10);
    EXPECT_FALSE(PlayerItems::getNextTicketTime()) << "full, none comes";

    // Plays the part of the report having gone: with nothing left unreported, the server's 9
    // replaces the refill's 10.
    PlayerItems::clearEscrow();
    serverSays(R"({"tickets": 9, "next_ticket": 4e12})");
    EXPECT_EQ(PlayerItems::getTickets(), 9);
}

TEST_F(TournamentEvents, BracketsAreDescribedByTheirMode) {
    // Count and Percent thresholds are sizes that add up: 1 and 4 make places 1 to 1 and 2 to 5,
    // and 1, 4 and 5 percent end at 1, 5 and 10. Tally and Points thresholds are lower bounds,
    // each bracket ending where the one above begins: 15 to 19 below 20. Points are shortened by
    // dropping the rest, so 2500 shows as 2K. A mode that isn't known gives no descriptions.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"({"mode": "Count", "mode_thresholds": [1, 4]})", {"Top 1 to\n1 Players", "Top 2 to\n5 Players"}},
        {R"({"mode": "Percent", "mode_thresholds": [1, 4, 5]})", {"Top 1%", "1% to 5%", "5% to 10%"}},
        {R"({"mode": "Tally", "mode_thresholds": [20, 15]})", {"20 or more\nMedals", "15 - 19\nMedals"}},
        {R"({"mode": "Points", "mode_thresholds": [500000, 2500]})", {"500K or more\nPoints", "2K - 500K\nPoints"}},
        {R"({"mode": "place"})", {}},
    };
    for (const auto& [json, texts] : cases) {
        EXPECT_EQ(getBracketDescriptions(*make<TournamentEvent>(eventWith(json))), texts) << json;
    }
}

TEST_F(TournamentEvents, GrantedTicketsComeBeforeTheSplashWhichShowsOnce) {
    Screens screens;
    announce({eventFrom(-9, 90)});
    serverSays(R"({"granted_tickets": 5})");
    // Without a network the splash is refused, and the refusal doesn't use up the one showing: it
    // still appears once the network is back.
    TolvanePelmo::setNetAvailable(false);
    EXPECT_FALSE(TournamentEvent::showCurrentEventSplash());

    TolvanePelmo::setNetAvailable(true);
    TournamentEvent::showCurrentEventSplash();
    TournamentEvent::showCurrentEventSplash();
    // Setting the flag and resetting it before the next call must cancel out, so the third call
    // adds nothing to the record.
    TournamentEvent::setTriggerSplashScreenFlag();
    TournamentEvent::resetTriggerSplashScreenFlag();
    TournamentEvent::showCurrentEventSplash();
    EXPECT_THAT(screens.seen, ElementsAre("grant 5", "live"));
}

TEST_F(TournamentEvents, TheMonitorAnnouncesEachTurnOnceAndWaitsForDialogs) {
    Screens screens;
    Value event = eventFrom(-9, 70);
    // Starts at the very second the first tournament ends, so one turn ends the first and opens
    // the second.
    const Value second = Value::Object{{"id", 11}, {"start", secondsFromNow(70)}, {"end", secondsFromNow(200)}};
    event.edit("tournaments").push(second);
    announce({event});
    TournamentMonitor::init();
    advanceSeconds(16);
    screens.dialogOpen = true;
    // At 31 seconds the dialog has been open for 15, and nothing has been added to the record.
    advanceSeconds(15);
    EXPECT_THAT(screens.seen, ElementsAre("started 1"));

    screens.dialogOpen = false;
    // This brings the clock to 16 + 15 + 65 = 96 seconds, past the change at 70 and well short of
    // the end at 200. What waited behind the dialog is not lost, and "started 2" follows the
    // reload although Screens never runs the reload's callback.
    advanceSeconds(65);
    EXPECT_THAT(screens.seen, ElementsAre("started 1", "ending 1", "ended 1", "reload", "started 2"));
}

using TournamentBoards = WithPlayer<SignedInFixture>;

TEST_F(TournamentBoards, OnlyABoardFetchedAfterTheEndSurvivesClearing) {
    Screens screens;
    TournamentEvent::init(Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"]);
    // The number of rows; -1 for none.
    const auto fetch = [&](const Ref<Tournament>& tournament) {
        std::optional<int> count;
        NewLeaderboardCache::clearCacheForTournament(tournament);
        NewLeaderboardCache::getLeadersForTournament(tournament, [&](const NewLeaderboardCache::Rows* rows) {
            count = rows ? static_cast<int>(rows->size()) : -1;
        });
        waitFor([&] { return count.has_value(); });
        return *count;
    };
    const auto past = TournamentEvent::getLastEvent()->getLastTournament();
    EXPECT_EQ(fetch(past), 5);
    EXPECT_EQ(fetch(TournamentEvent::currentTournament()), 5);
    // A tournament that hasn't begun has no board to give, even with the network on.
    EXPECT_EQ(fetch(TournamentEvent::getNextEvent()->getFirstTournament()), -1);

    TolvanePelmo::setNetAvailable(false);
    // The past board was fetched after its tournament ended, so it is final and outlives the
    // clearing. The current one was fetched while still running, so it is dropped and, offline,
    // can't be had again.
    EXPECT_EQ(fetch(past), 5);
    EXPECT_EQ(fetch(TournamentEvent::currentTournament()), -1);
    EXPECT_THAT(screens.seen, ElementsAre("not connected"));
    // Words after the first shrink to an initial and a point. The double space counts as an empty
    // word between "red" and "fox", which leaves a point on its own.
    EXPECT_EQ(NewLeaderboardCache::formatPlayerName("big red  fox"), "BIG R. . F.");
}

TEST_F(TournamentBoards, TheSeasonStandingIsFetchedOnceBetweenSubmissions) {
    Seasons::syncWithServer();
    waitFor(&Seasons::hasCurrentSeason);
    // Tells whether a fetch had to wait: an answer already held calls back before
    // fetchSeasonPlayerData returns, so done is true at once. It still waits for a late answer,
    // because the callback writes to a local.
    const auto asksTheServer = [&] {
        bool done = false;
        Seasons::fetchSeasonPlayerData([&] { done = true; });
        const bool waited = !done;
        waitFor([&] { return done; });
        return waited;
    };
    EXPECT_TRUE(asksTheServer());
    EXPECT_FALSE(asksTheServer());
    // The player has no standing yet, so what the second fetch reused was the answer that there is
    // none. Code that took missing data as a reason to ask again would ask every time.
    EXPECT_FALSE(Seasons::getCurrentSeason()->HasPlayerData());
    // A submitted score may change the standing, so it makes the held answer stale and the next
    // fetch goes to the server.
    TournamentEvent::sendSubmitScoreMessage(1, 100, 1, false);
    EXPECT_TRUE(asksTheServer());
}

TEST_F(TournamentEvents, ThePlayersNewPointsTakeTheirPlaceOnTheSeasonBoard) {
    const auto board = make<SeasonLeaderboard>();
    board->onScoreDataReceived(msg::fromJson<msg::GetSeasonScoresReply>(R"({
        "player_score": {"place": 11, "score": 600, "accountid": 7},
        "neighbor_scores": [{"accountid": 7}, {"accountid": 8}],
        "rank_scores": [
            {"rank": 1, "last_score": {"place": 5, "score": 900, "accountid": 1, "name": "Pip", "name_type": 6}},
            {"rank": 2, "top_scores": [{"place": 6, "score": 800, "accountid": 2}],
             "last_score": {"place": 10, "score": 500, "accountid": 3}},
            {"rank": 3, "top_scores": [{"place": 11, "score": 400, "accountid": 7, "name": "me"}]}]})"));
    // The player's 600 falls between rank 2's 800 and 500, so the reply's place of 11 is out of
    // date: the player takes over rank 2's last row, at place 10.
    EXPECT_EQ(board->playerRank(), 2);
    EXPECT_EQ(board->playerScore()->place(), 10);
    EXPECT_EQ(board->getScoreDataForRank(2)->last_score().accountid(), 7);
    // The player's old row, with 400 points in rank 3, stays in the list but no longer carries the
    // account, so the player doesn't appear twice.
    EXPECT_EQ(board->getScoreDataForRank(3)->top_scores(0).accountid(), 0);
    // The two neighbours, one of them the player, come down to one.
    EXPECT_EQ(board->neighborScores().size(), 1u);
    EXPECT_EQ(board->getNameForScore(&board->getScoreDataForRank(1)->last_score()), "Pip");
}

} // namespace

// The server names string keys for an event's texts and a season's name; words that an older event stored stay.
TEST_F(TournamentEvents, TheServersKeysAreReadInThePlayersLanguage) {
    // Only the player's language changes: the event's words still come under "en", and it is the
    // keys inside them that are looked up in German. Words that aren't a key pass through as they
    // are.
    LocalizedStrings::init("de-DE");
    const auto event = make<TournamentEvent>(eventWith(R"({"strings": {"en": {
        "TOURNAMENT_TITLE": "L[TOURNEY_ACORN_OPEN_TITLE]", "TOURNAMENT_TAGLINE": "L[TOURNEY_ACORN_OPEN_TAGLINE]",
        "TOURNAMENT_DESCRIPTION": "Outplay the whole burrow!"}}})"));
    msg::SeasonData season;
    season.set_name("L[SEASON_GOLDEN_BURROW]");
    EXPECT_EQ(event->name(), "Eichel-Open");
    EXPECT_EQ(event->tagLine(), "Schlag den ganzen Bau!");
    EXPECT_EQ(event->description(), "Outplay the whole burrow!");
    EXPECT_EQ(make<Season>(season)->GetName(), "Goldener Bau");
    // The string tables are shared by the whole process, so English is put back for the tests that
    // follow.
    LocalizedStrings::init("en-US");
}

// An event's title, subtitle and tagline are read as a title, its description and rules as a letter, each cut before
// the character that would cross its length: a title that fills a value of a percent sign and a mebibyte of letters
// among them.
TEST_F(TournamentEvents, AnEventsTextsKeepToWhatTheyMean) {
    // Each letter takes two bytes in UTF-8, so a cut at an arbitrary byte could split one. The
    // size() calls below count bytes as well, not letters.
    std::string mebibyte;
    while (mebibyte.size() < (1 << 20)) mebibyte += "é";
    const auto event = make<TournamentEvent>(eventWith(Json::write(Value::Object{
        {"strings",
         Value::Object{{"en", Value::Object{{"TOURNAMENT_TITLE", "L[HOLE]{num:%" + std::string(1 << 20, 'a') + "}"},
                                            {"TOURNAMENT_TAGLINE", mebibyte},
                                            {"TOURNAMENT_SUBTITLE", mebibyte},
                                            {"TOURNAMENT_RULES", mebibyte},
                                            {"TOURNAMENT_DESCRIPTION", mebibyte}}}}}})));
    EXPECT_EQ(event->name().size(), TextMeaning::TITLE);
    // The value goes into the HOLE text as it stands: its percent sign is not taken as the start
    // of a format, and the cut falls on the finished title.
    EXPECT_TRUE(event->name().starts_with("HOLE %aaa"));
    EXPECT_EQ(event->tagLine().size(), TextMeaning::TITLE);
    EXPECT_EQ(event->text("TOURNAMENT_SUBTITLE").size(), TextMeaning::TITLE);
    EXPECT_EQ(event->text("TOURNAMENT_RULES").size(), TextMeaning::LETTER);
    EXPECT_EQ(event->description().size(), TextMeaning::LETTER);
    // What is left must be the beginning of the original, with nothing added to mark the cut.
    EXPECT_TRUE(mebibyte.starts_with(event->description()));
}

// An event whose own words for a text are empty, not words, or a key that the game's tables lack, shows the game's
// own text in their place, as an event without words does.
TEST_F(TournamentEvents, ATextThatReadsAsNothingIsTheGamesOwn) {
    // The description is a number where text belongs; it must neither be shown as "7" nor make
    // reading the event fail.
    const auto event = make<TournamentEvent>(eventWith(R"({"strings": {"en": {
        "TOURNAMENT_TITLE": "", "TOURNAMENT_TAGLINE": "L[TOURNEY_NO_SUCH_KEY]", "TOURNAMENT_DESCRIPTION": 7}}})"));
    EXPECT_EQ(event->name(), L["TOURNAMENT_TITLE"]);
    EXPECT_EQ(event->tagLine(), L["TOURNAMENT_TAGLINE"]);
    EXPECT_EQ(event->description(), L["TOURNAMENT_DESCRIPTION"]);
    // Guards the first comparison above, which would also hold if the game's own title were
    // missing and both sides were empty.
    EXPECT_FALSE(event->name().empty());
}
