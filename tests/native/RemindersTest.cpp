// Which reminders are scheduled, and when the desktop shows them.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/native/LocalNotification.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/services/Notifications.h"
#include "support/CoreFixture.h"

using namespace LocalNotification;

// Schedules reminders with the app inactive and collects what the desktop shows as the clock is
// moved on. The fixture is itself the player data that the game asks for the streak, so a test
// sets tally before it schedules. The constructor marks the device as registered for push, without
// which no reminder comes, and cancels earlier ones.
class Reminders : public CoreFixture, public PlayerData {
protected:
    using Texts = std::vector<std::string>;

    Reminders() {
        plug(*this);
        platform::Notifications::install();
        LocalStorage::GameData().set("pushNotificationsRegistered", true);
        cancelAllNotifications();
        platform::setActive(false);
    }

    int dailyRewardConsecutiveTally() override { return tally; }

    static Date inHours(int hours) { return {platform::Clock::epochMilliseconds() + hours * 3'600'000LL}; }

    static Texts shownWithin(double hours) {
        const Texts& all = platform::Notifications::shown();
        // A count is kept, not an iterator, because the list may grow and move its items while
        // time passes.
        const auto before = std::ssize(all);
        skipSeconds(hours * 3600);
        return {all.begin() + before, all.end()};
    }

    int tally = 0;
};

TEST_F(Reminders, TheDailyOneSpeaksOfTodaysPrizeOrElseOfTheStreak) {
    const struct {
        int hoursLeft;
        bool completed;
        int tally;
        int daysToNext;
        int dueInHours;
        // The reminder comes four hours before the end: 10 - 4 = 6 for today, 10 + 24 - 4 = 30 for
        // tomorrow. With 3 hours left today's is too late. Tomorrow's needs today's prize taken
        // and a tally of 3; at 2 nothing is shown.
        const char* words;
    } cases[] = {{10, false, 3, 2, 6, "Earn tokens"},
                 {3, false, 3, 2, 30, nullptr},
                 {10, true, 2, 2, 30, nullptr},
                 {10, true, 3, 2, 30, "2 days away from a joker"},
                 {10, true, 3, 1, 30, "1 day away"}};
    for (const auto& day : cases) {
        SCOPED_TRACE(&day - cases);
        tally = day.tally;
        setDaily(inHours(day.hoursLeft), "tokens", day.completed, inHours(day.hoursLeft + 24), day.daysToNext,
                 "a joker");
        setNotificationDaily();
        // The two windows meet just before the due hour, so a reminder that is six minutes early
        // or late fails the test.
        EXPECT_EQ(shownWithin(day.dueInHours - 0.1), Texts());
        const Texts shown = shownWithin(0.2);
        ASSERT_EQ(shown.size(), day.words ? 1u : 0u);
        EXPECT_TRUE(!day.words || shown[0].find(day.words) != std::string::npos);
    }
}

TEST_F(Reminders, NoneComesWhenCancelledSwitchedOffOrUnregistered) {
    setNotificationsDelay();
    // The second call replaces the first: a single text appears in the week below.
    setNotificationsDelay();
    setTournamentEnding(TournamentFacts{"The Open", "Clear the cards", inHours(2)});
    setNotificationTournamentEnding();
    EXPECT_EQ(shownWithin(1.1), Texts{"The Open ends soon!  Clear the cards."});
    EXPECT_EQ(shownWithin(168), Texts{"Come back and have a Wizzle!"});

    cancelAllNotifications();
    Settings::setLocalNotificationEnabled(false);
    setNotificationsDelay();
    // Switching reminders on again does not bring back the one that was asked for while they were
    // off.
    Settings::setLocalNotificationEnabled(true);
    LocalStorage::GameData().erase("pushNotificationsRegistered");
    setNotificationsDelay();
    EXPECT_EQ(shownWithin(700), Texts());
}
