// The daily challenge: when it opens, when its day is over, what a run of it owes, and what it tells the reminders.
#include "PlayerFixture.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/native/LocalNotification.h"
#include "platform/App.h"
#include "platform/services/Notifications.h"
#include "support/LogCapture.h"

#include <fmt/format.h>

using namespace PlayerItems;

namespace {

constexpr char HOLE[] = R"({"id": 2000000, "layouts": [0], "challenge": "clearTab"})";
// Tokens, lives, a power-up, tokens.
constexpr char LADDER[] = R"([{"type": 1, "item_id": 1, "quantity": 10}, {"type": 4, "item_id": 0, "quantity": 2},
                              {"type": 5, "item_id": 1005, "quantity": 3}, {"type": 1, "item_id": 1, "quantity": 60}])";

// Counts the refreshes that the daily asks for, and answers each at once.
struct Refreshes : AppFlows {
    void loadGameSettings(Callback<> onReply) override {
        ++settings;
        onReply();
    }
    void getGameDataFromServer(Callback<> onDone) override {
        ++gameData;
        onDone();
    }

    int settings = 0;
    int gameData = 0;
};

class DailyChallenge : public PlayerFixture {
protected:
    DailyChallenge() {
        AppFlows::plug(refreshes);
        CourseDescriptor::buildFromJSON(Value::Object{{"id", Daily::COURSE_ID}, {"name", "Daily"}});
        platform::Notifications::install();
        LocalStorage::GameData().set("pushNotificationsRegistered", true);
    }

    static void ladder(int tally, int index, bool available, std::string_view rungs = LADDER) {
        serverSays(fmt::format(R"({{"daily_reward_tally": {}, "daily_reward_index": {}, "daily_reward_available": {},
                                    "daily_rewards": {}}})",
                               tally, index, available, rungs));
    }

    static double now() { return TolvanePelmo::ServerTime().currentTime(); }

    // What the daily reminder says once the game has gone to the background; empty for none.
    static std::string reminder() {
        LocalNotification::cancelAllNotifications();
        platform::setActive(false);
        LocalNotification::setNotificationDaily();
        const auto before = platform::Notifications::shown().size();
        skipSeconds(2 * 86'400);
        platform::setActive(true);
        const auto& shown = platform::Notifications::shown();
        return shown.size() > before ? shown.back() : "";
    }

    Refreshes refreshes;
};

} // namespace

TEST_F(DailyChallenge, OpensAtItsHoleAndIsIntroducedThereOnly) {
    const struct {
        bool enabled;
        int hole;
        bool canPlay;
        bool tutorial;
    } cases[] = {{true, 12, false, false}, {true, 13, true, true}, {true, 14, true, false}, {false, 13, false, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.hole);
        GameSettings::DailyEnabled = each.enabled;
        reachHole(each.hole);
        EXPECT_EQ(getCurrentHoleID(), each.hole);
        EXPECT_EQ(Daily::canPlay(), each.canPlay);
        EXPECT_EQ(Daily::shouldShowTutorial(), each.tutorial);
    }
}

TEST_F(DailyChallenge, ItsHoleComesFromTheSettingsAndABadTextKeepsTheOldOne) {
    EXPECT_EQ(Daily::dailyHole(), nullptr);
    Daily::setDaily(HOLE, 0);
    const auto hole = Daily::dailyHole();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(std::tuple(hole->id(), hole->courseID()), std::tuple(Daily::HOLE_ID, Daily::COURSE_ID));
    EXPECT_TRUE(Daily::isDaily(hole.get()));
    EXPECT_FALSE(Daily::isDaily(MapCourses::getHoleByID(14).get()));
    EXPECT_FALSE(Daily::isDaily(nullptr));
    EXPECT_TRUE(hole->starCriteria().empty());

    const LogCapture log;
    Daily::setDaily("{not json", now() + 1000);
    EXPECT_TRUE(log.contains("daily hole cannot be read"));
    EXPECT_EQ(Daily::dailyHole(), hole);
    EXPECT_EQ(Daily::timeExpires(), 0);
}

// A new day's hole, which the settings of any refresh may bring, must not change the one on the table.
TEST_F(DailyChallenge, ANewDaysHoleWaitsForTheOneInPlay) {
    struct Table : HoleInPlay {
        bool inProgress() override { return playing; }
        std::optional<int> holeID() override { return Daily::HOLE_ID; }
        bool playing = true;
    } table;
    HoleInPlay::plug(table);
    Daily::setDaily(R"({"id": 2000000, "layouts": [1, 2, 3], "challenge": "clearTab"})", now() + 1000);
    const auto hole = Daily::dailyHole();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->par(), 3) << "a first hole is taken all the same";

    const double expiry = Daily::timeExpires();
    Daily::setDaily(R"({"id": 2000000, "layouts": [4, 5], "challenge": "clearTab"})", now() + 86'400'000);
    EXPECT_EQ(std::tuple(Daily::dailyHole(), hole->par(), Daily::timeExpires()), std::tuple(hole, 3, expiry));

    table.playing = false;
    Daily::setDaily(R"({"id": 2000000, "layouts": [4, 5], "challenge": "clearTab"})", now() + 86'400'000);
    EXPECT_EQ(Daily::dailyHole()->par(), 2);
    EXPECT_GT(Daily::timeExpires(), expiry);
}

// The day has ended when its expiry is reached, not a moment later; an expiry that is not known never ends it.
TEST_F(DailyChallenge, AnEndedDayForgetsItsLadderBeforeTheRefresh) {
    reachHole(20);
    Daily::setDaily(HOLE, 0);
    ladder(4, 2, true);
    int calls = 0;
    Daily::ensureCanPlay([&] { ++calls; });
    EXPECT_EQ(std::tuple(calls, refreshes.settings), std::tuple(1, 1));
    EXPECT_EQ(std::tuple(DailyRewardConsecutiveTally, DailyRewardIndex, DailyReward.size()), std::tuple(4, 2, 4u));

    Daily::setDaily(HOLE, now());
    Daily::ensureCanPlay([&] { ++calls; });
    EXPECT_EQ(std::tuple(calls, refreshes.settings), std::tuple(2, 2));
    EXPECT_EQ(std::tuple(DailyRewardConsecutiveTally, DailyRewardIndex, DailyReward.size()), std::tuple(0, 0, 0u));
    EXPECT_FALSE(Daily::hasCompleted()) << "nothing is known of the new day";
}

TEST_F(DailyChallenge, OnlyARunStartedWhileThePrizeIsDueWinsIt) {
    ladder(4, 2, true);
    Daily::startRun();
    ASSERT_NE(Daily::getReward(), nullptr);
    EXPECT_EQ(Daily::getReward()->item_id(), 1005);
    EXPECT_TRUE(Daily::showRewardOnComplete());
    EXPECT_EQ(Daily::dailyTally, 4);

    // A lost attempt leaves the run as it was; the win counts the day.
    Daily::startRun();
    EXPECT_TRUE(Daily::winRun());
    EXPECT_EQ(Daily::dailyTally, 5);
    EXPECT_TRUE(Daily::hasCompleted());
    Daily::onWinShown();
    EXPECT_FALSE(Daily::showRewardOnComplete());

    // Played again on the same day, it owes nothing.
    Daily::startRun();
    EXPECT_EQ(std::tuple(Daily::getReward(), Daily::showRewardOnComplete(), Daily::dailyTally),
              std::tuple(nullptr, false, 4));
    EXPECT_FALSE(Daily::winRun());
    EXPECT_EQ(Daily::dailyTally, 4);

    // Today's place beyond the ladder: nothing is owed, though the day may still be won.
    ladder(4, 7, true);
    Daily::startRun();
    EXPECT_EQ(Daily::getReward(), nullptr);
    EXPECT_FALSE(Daily::winRun());
    EXPECT_TRUE(Daily::hasCompleted());
}

TEST_F(DailyChallenge, APrizeIsReportedByItsKind) {
    Daily::setDaily(HOLE, 0);
    ladder(2, 0, true);
    Daily::startRun();
    Daily::sendDailyEvent();
    ladder(3, 1, true);
    Daily::startRun();
    Daily::sendDailyEvent();
    const auto events = analytics();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "daily_reward 10 tokens/token_gain/na");
    EXPECT_EQ(events.back(), "Life 2 items/item_added/daily_reward");
}

// Today's prize is named when it is tokens or lives; otherwise the reminder speaks of the streak and the next prize
// that is neither.
TEST_F(DailyChallenge, TheReminderNamesTodaysPrizeOrTheNextBigOne) {
    const struct {
        int index;
        bool available;
        std::string_view rungs;
        const char* words;
    } cases[] = {
        {0, true, LADDER, "Earn Tokens"},
        {1, true, LADDER, "Earn Lives"},
        {1, false, LADDER, "1 day away from 3 "},
        {0, false, LADDER, "2 days away from 3 "},
        {2, true, LADDER, nullptr},
        {3, false, LADDER, nullptr},
        {0, false, R"([{"type": 1, "item_id": 1, "quantity": 5}, {"type": 7, "item_id": 2, "quantity": 1}])", nullptr},
    };
    for (const auto& day : cases) {
        SCOPED_TRACE(day.index);
        Daily::setDaily(HOLE, now() + 10 * 3'600'000.0);
        ladder(5, day.index, day.available, day.rungs);
        const std::string said = reminder();
        if (day.words) {
            EXPECT_NE(said.find(day.words), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}
