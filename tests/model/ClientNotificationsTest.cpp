// The game's own mail: what is added once, what is scheduled, the daily report and the achievements.
#include "PlayerFixture.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/ServerState.h"

using namespace ClientNotifications;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

// Times are in milliseconds, as the server clock takes them. A test moves that clock with
// serverTimeIs, calls a game event and then compares the listed ids. Since listing is also what
// brings in a message that has come due, the order of clock changes, events and listings matters.
constexpr int64_t DAY = 86'400'000;
// 1 January 2026 and 31 December 2026, at noon UTC.
constexpr int64_t NEW_YEAR = 1'767'268'800'000;
// 2026 has 365 days, so 364 days after 1 January is 31 December. The report's id counts months
// from zero, which gives daily_rollup_31_11_2026 for this day and daily_rollup_1_0_2026 for New
// Year.
constexpr int64_t NEW_YEARS_EVE = NEW_YEAR + 364 * DAY;

class ClientMail : public PlayerFixture {
protected:
    // The last hole is set by hand to 1980, so hole 1981 is the first past the end, whatever the
    // packaged courses hold.
    ClientMail() {
        MapCourses::MaxHoleID = 1980;
        initClientNotifications();
    }

    static void serverTimeIs(int64_t milliseconds) { TolvanePelmo::ServerTime().syncTimeWithDate(Date{milliseconds}); }

    // The ids not yet viewed, in listing order. It goes through the full listing, so calling it
    // can itself bring in a scheduled message.
    static std::vector<std::string> unread() {
        std::vector<std::string> ids;
        for (const std::string& id : getClientNotifications()) {
            if (!hasViewed(id)) ids.push_back(id);
        }
        return ids;
    }

    // Keeps the daily reports, read or unread, by their id prefix. Other messages cannot upset a
    // comparison, and a report left over from another day shows up as a second element.
    static std::vector<std::string> reports() {
        std::vector<std::string> ids = getClientNotifications();
        std::erase_if(ids, [](const std::string& id) { return !id.starts_with("daily_rollup_"); });
        return ids;
    }
};

TEST_F(ClientMail, AMessageIsAddedOnceAndDeletedForGood) {
    addMailboxIntroMessage();
    onHoleUnlocked(101);
    // Hole 1000 earns a message and hole 101 does not. The number appears plain in the id and with
    // a thousands separator in the text.
    onHoleUnlocked(1000);
    EXPECT_THAT(unread(), UnorderedElementsAre("new_mail", "unlockhole_1000"));
    EXPECT_EQ(getDefinition("unlockhole_1000")->bodyText, "‘Gratz on reaching Hole 1,000!");
    EXPECT_EQ(getNumUnreadMessages(), 2);

    // Deleting and viewing differ: the deleted intro stays away when it is added again below,
    // while the viewed message stays listed and merely stops counting as unread.
    deleteNotification("new_mail");
    addNotificationViewed("unlockhole_1000");
    addMailboxIntroMessage();
    EXPECT_THAT(getClientNotifications(), ElementsAre("unlockhole_1000"));
    EXPECT_EQ(getNumUnreadMessages(), 0);

    // Read before it was ever added, so it never comes as new.
    addNotificationViewed("unlockhole_250");
    // The message is listed now, but its earlier viewed mark holds and the count stays at zero.
    // Deleting it afterwards keeps it out of the exact lists further down.
    onHoleUnlocked(250);
    EXPECT_EQ(getNumUnreadMessages(), 0);
    deleteNotification("unlockhole_250");

    // Reaching the hole past the end twice gives one message. Its id carries the last hole, 1980,
    // and not the hole that was reached.
    onHoleUnlocked(1981);
    onHoleUnlocked(1981);
    EXPECT_THAT(unread(), ElementsAre("end_of_content_1980"));

    // The states belong to the player's store and survive a launch.
    restart();
    // Reading the store again brings back the two kept messages. The deleted new_mail and
    // unlockhole_250 stay away, so deletions are remembered too.
    initClientNotifications();
    EXPECT_THAT(getClientNotifications(), UnorderedElementsAre("unlockhole_1000", "end_of_content_1980"));
}

TEST_F(ClientMail, AScheduledMessageComesWhenTheServersClockPassesItsTime) {
    // Taken from the server's clock before the features unlock, so that the due times below can be
    // counted from it.
    const int64_t start = TolvanePelmo::ServerTime().getCurrentDate().milliseconds;
    onFeatureUnlock("vedivor");
    onFeatureUnlock("daily");
    EXPECT_THAT(getClientNotifications(), IsEmpty());

    // The first listing after the time holds it already, new: the mailbox and its badge may each be the first to ask.
    serverTimeIs(start + DAY + 1000);
    // This must be the first listing after the clock moves. The message for the other feature is
    // not due yet; it comes as onboard_day_3 by the third day.
    EXPECT_THAT(unread(), ElementsAre("feature_unlock_vedivor"));
    EXPECT_FALSE(getDefinition("feature_unlock_vedivor")->deleteAfterViewing);

    serverTimeIs(start + 3 * DAY + 1000);
    // Here the unread count asks first. Listing the messages before this line would bring in
    // onboard_day_3 and hide a count that does not look for due messages itself.
    EXPECT_EQ(getNumUnreadMessages(), 2);
    EXPECT_THAT(getClientNotifications(), UnorderedElementsAre("feature_unlock_vedivor", "onboard_day_3"));

    // Both messages were listed a moment ago, so the zero comes from the setting and not from an
    // empty mailbox.
    applySettings(R"({"ClientMessagesEnabled": false})");
    EXPECT_EQ(getNumMessages(), 0);
    EXPECT_FALSE(hasNotifications());
}

TEST_F(ClientMail, TheDailyReportIsWordedByTheStreakAndReplacesYesterdays) {
    // An empty daysAway means that no last play is known, and 0 means played on that same day.
    struct Case {
        int64_t day;
        int tally;
        std::optional<int> daysAway;
        std::string id, subHeader;
    };
    // The clock jumps to 31 December and then back to 2 January, so a report must also replace one
    // with a later date. A tally of 7 earns no special line, 10 and 365 have their own, and 366 is
    // worded by its count.
    const std::vector<Case> cases{
        {NEW_YEAR, 0, 2, "daily_rollup_1_0_2026",
         "Oh no you have missed a Daily Challenge, play now and start your "
         "streak again."},
        {NEW_YEARS_EVE, 0, std::nullopt, "daily_rollup_31_11_2026", ""},
        {NEW_YEAR + DAY, 7, 0, "daily_rollup_2_0_2026", ""},
        {NEW_YEAR + 2 * DAY, 10, 0, "daily_rollup_3_0_2026", "You are on 10 days in a row! Keep it up!"},
        {NEW_YEAR + 3 * DAY, 365, 0, "daily_rollup_4_0_2026",
         "You are amazing! You have played the Daily Challenge for a year straight."},
        {NEW_YEAR + 4 * DAY, 366, 0, "daily_rollup_5_0_2026", "Your daily streak has reached 366 days!"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.id);
        serverTimeIs(test.day);
        PlayerItems::DailyRewardConsecutiveTally = test.tally;
        // With daysAway 2 on 1 January, the last play falls at noon on 30 December. An empty value
        // clears the date that the case before had set.
        PlayerItems::DailyTimeLastPlayed =
            test.daysAway ? std::optional(Date{test.day - *test.daysAway * DAY}) : std::nullopt;
        addDailyChallengeMessage();
        // Exactly one report may be left, so this also proves that the one from the previous case
        // is gone.
        EXPECT_THAT(reports(), ElementsAre(test.id));
        EXPECT_EQ(getDefinition(test.id)->subHeaderText, test.subHeader);
    }
    EXPECT_TRUE(
        getDefinition("daily_rollup_5_0_2026")->bodyText.starts_with("Your daily streak has reached 366 days! "));

    // Three days away: one of the lapsed wordings, the same on every device.
    serverTimeIs(NEW_YEAR + 10 * DAY);
    PlayerItems::DailyRewardConsecutiveTally = 0;
    // The clock stands at 11 January and the last play at 8 January, which makes the three days
    // away.
    PlayerItems::DailyTimeLastPlayed = Date{NEW_YEAR + 7 * DAY};
    addDailyChallengeMessage();
    const ClientNotification* lapsed = getDefinition("daily_rollup_11_0_2026");
    // Stops the test here if the report was not made, since the lines below read through the
    // pointer.
    ASSERT_TRUE(lapsed);
    EXPECT_THAT(lapsed->bodyText, testing::StartsWith("Play your Daily Challenge today to win!"));
    EXPECT_THAT(lapsed->subHeaderText, testing::AnyOf("Your Daily Challenge awaits!", "Daily Challenge",
                                                      "Earn FREE prizes!", "FREE prizes are waiting!"));

    // Read today, it does not come back today.
    addNotificationViewed("daily_rollup_11_0_2026");
    addDailyChallengeMessage();
    EXPECT_TRUE(hasViewed("daily_rollup_11_0_2026"));
    EXPECT_THAT(reports(), ElementsAre("daily_rollup_11_0_2026"));
}

TEST_F(ClientMail, AchievementsAlreadyUnderWayAtTheFirstSyncMakeNoMessage) {
    reachHole(30);
    // The first full list is the baseline: achievement 1 counts as already under way and gives no
    // message.
    onAchievementsUnlocked({{1, "Sand Surfer", "Clear 10 sand cards", false}});
    EXPECT_THAT(getClientNotifications(), IsEmpty());

    // Against that baseline achievement 1 is known and 2 is new, so only 2 gives a message.
    // Sending 2 again on the next line adds nothing.
    onAchievementsUnlocked({{1, "Sand Surfer", "Clear 10 sand cards", false}, {2, "Splash", "Clear water", false}});
    onAchievementsUnlocked({{2, "Splash", "Clear water", false}});
    EXPECT_THAT(getClientNotifications(), ElementsAre("achievement_2"));
    const ClientNotification* note = getDefinition("achievement_2");
    EXPECT_EQ(note->bodyText, "Splash\nClear water");
    EXPECT_EQ(note->notificationData["achievementName"].asString(), "Splash");

    // Below the achievements' hole it is recorded as deleted at once.
    reachHole(GameSettings::AchievementsUnlockHole - 1);
    // The player is set back from hole 30 to one below the opening hole, so this new achievement
    // would have given a message a moment earlier.
    onAchievementUnlocked({3, "Early", "Too soon", false});
    EXPECT_THAT(getClientNotifications(), ElementsAre("achievement_2"));
}

// The server may push achievements before the game has asked for them all: those are under way too.
TEST_F(ClientMail, AchievementsPushedBeforeTheFirstSyncMakeNoMessageEither) {
    reachHole(30);
    // A single push does not serve as the baseline. If it did, the list that follows would be
    // compared with it and would give messages for the other 41 achievements.
    onAchievementUnlocked({7, "Pusher", "Pushed early", false});
    EXPECT_THAT(getClientNotifications(), IsEmpty());
    std::vector<AchievementNote> underWay;
    // Ids 1 to 42 include the 7 pushed above, so the list holds one known and 41 unseen
    // achievements, and all stay silent.
    for (int id = 1; id <= 42; ++id) underWay.push_back({id, "Tier " + std::to_string(id), "Do it", false});
    onAchievementsUnlocked(underWay);
    EXPECT_THAT(getClientNotifications(), IsEmpty());

    // The list has set the baseline by now, so a single push of an id outside it does give a
    // message.
    onAchievementUnlocked({43, "Fresh", "Newly begun", false});
    EXPECT_THAT(getClientNotifications(), ElementsAre("achievement_43"));
}

TEST_F(ClientMail, AStoredPurchaseMessageIsListedWithoutBeingAddedThisRun) {
    // The store maps each id to its state, and 0 counts as unread. The fixture has already started
    // the notifications, so they must be started again to read this. An id without a definition is
    // not listed, while the purchase message gets its definition from the stored id alone.
    LocalStorage::Data().set("clientNotifications", Value::Object{{"purchase_successful_42", 0}, {"unknown", 0}});
    initClientNotifications();
    EXPECT_THAT(getClientNotifications(), ElementsAre("purchase_successful_42"));
    EXPECT_EQ(getDefinition("purchase_successful_42")->headerText, "PURCHASE SUCCESSFUL");
    EXPECT_EQ(getNumUnreadMessages(), 1);
}

} // namespace
