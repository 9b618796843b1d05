// The reminders that reach the player while the game is in the background.
#include "pelmo/native/LocalNotification.h"

#include "base/Immortal.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/PlayerData.h"
#include "platform/Clock.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/Notifications.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace LocalNotification {

namespace {

constexpr double MINUTE_MS = 60'000;
constexpr double HOUR_MS = 3'600'000;

// Facts arrive through setDaily and setTournamentEnding at any time and are read only when a
// reminder is being set.
struct State {
    // Empty until init has opened it, and still empty afterwards where the extension is missing.
    Ref<platform::ExtensionContext> NotifManager;
    Date DailyDate;
    std::string DailyPrize;
    bool DailyCompleted = false;
    Date NextDate;
    std::string NextPrize;
    int DaysToNextPrize = 0;
    // Empty means that there is no tournament to remind of.
    std::optional<TournamentFacts> tournament;
};

State& state() {
    return immortal<State>();
}

// A negative amount moves the date back, as remindAhead does with its lead. Starting from an empty
// Date turns a plain count of milliseconds into a date, as the lives reminder does.
Date shifted(Date date, double milliseconds) {
    return {date.milliseconds + Value(milliseconds).asInt64()};
}

// Opens the scheduler itself, so that reminders left by an earlier run can be cancelled before
// anything else has called init.
void cancel(std::initializer_list<const char*> codes) {
    init();
    if (!state().NotifManager) return;
    for (const char* code : codes) state().NotifManager->call("cancel", {code});
}

// The reminders of every kind share this one title; only the body tells them apart.
void remind(const char* code, const std::string& body, Date when) {
    setNotification(code, L["LIVES_NOTIFICATION_TITLE"], body, when);
}

// Sets nothing once the lead has begun. With an end at 20:00 and a lead of two hours the reminder
// is due at 18:00, so at 18:00 or later it is left out. The comparison uses the server's clock
// because the end dates are on it.
void remindAhead(const char* code, const std::string& body, Date end, double leadMilliseconds) {
    const Date when = shifted(end, -leadMilliseconds);
    if (when > TolvanePelmo::ServerTime().getCurrentDate()) remind(code, body, when);
}

} // namespace

// Keeps a context that is already open, so repeated calls are cheap; one that could not be opened
// is tried again at the next call.
void init() {
    auto& manager = state().NotifManager;
    if (!manager) manager = platform::NativeExtension::createContext(platform::Notifications::EXTENSION_ID);
}

bool canSendLocalNotification() {
    return LocalStorage::GameData()["pushNotificationsRegistered"].asBool();
}

// The badge is reset separately, since each reminder carries a numberAnnotation of 1.
void cancelAllNotifications() {
    init();
    if (!state().NotifManager) return;
    state().NotifManager->call("cancelAll", {});
    state().NotifManager->call("setBadgeNumber", {0});
}

void cancelLivesFillNotification() {
    cancel({LIVES_FILL});
}

void cancelNotificationDaily() {
    cancel({DAILY});
}

// The three codes belong together: setNotificationsDelay sets them as a group.
void cancelNotificationsDelay() {
    cancel({DELAY_SMALL, DELAY_MEDIUM, DELAY_LARGE});
}

void cancelNotificationTournamentEnding() {
    cancel({TOURNAMENT_ENDING});
}

// Unlike cancel, this does not open the scheduler: without an earlier init or cancellation it
// returns without scheduling.
void setNotification(const std::string& code, const std::string& title, const std::string& body, Date when) {
    if (!canSendLocalNotification() || !state().NotifManager) return;
    Console::info(fmt::format("Notification {} is set for {}", code, when.milliseconds));
    const Value notification = Value::Object{
        {"actionLabel", L["OK"]}, {"title", title},        {"body", body},
        {"vaveDate", when},       {"numberAnnotation", 1}, {"actionData", Value::Object{{"sampleData", "lives fill"}}},
        {"iconType", "alert"}};
    state().NotifManager->call("notifyUser", {code, notification});
}

// Both switches must be on, and the port must give a time; otherwise no reminder is set. The time
// is used as it comes, without a lead.
void setLivesFillNotification() {
    if (!GameSettings::LocalNotificationLivesFillEnabled || !Settings::LocalNotificationEnabled()) return;
    if (const auto full = PlayerData::port().timeLivesFull()) {
        remind(LIVES_FILL, L["LIVES_NOTIFICATION_BODY"], shifted({}, *full));
    }
}

// A prize still to be won today goes before the next one. The choice is made before the time is
// checked, so when today's reminder would be too late, none is set for the next prize either. The
// streak must exceed the threshold: with a threshold of 3, a tally of 4 is the first to count.
void setNotificationDaily() {
    if (!GameSettings::LocalNotificationEnabledDaily || !Settings::DailyChallengeLocalNotificationEnabled()) return;
    const State& facts = state();
    const double lead = GameSettings::DailyThresholdHours * HOUR_MS;
    if (!facts.DailyPrize.empty() && !facts.DailyCompleted) {
        remindAhead(DAILY, L("NOTIFICATION_DAILY_BODY", {{"prize", facts.DailyPrize}}), facts.DailyDate, lead);
    } else if (!facts.NextPrize.empty() &&
               PlayerData::port().dailyRewardConsecutiveTally() > GameSettings::DailyStreakThreshold) {
        // The plural text is for two days or more; 1 and 0 take the singular.
        const char* key =
            facts.DaysToNextPrize > 1 ? "NOTIFICATION_DAILY_STREAK_BODY_PL" : "NOTIFICATION_DAILY_STREAK_BODY_SN";
        remindAhead(DAILY, L(key, {{"prize", facts.NextPrize}, {"days", facts.DaysToNextPrize}}), facts.NextDate, lead);
    }
}

// Counts from the device's clock, not the server's, and all three reminders share one starting
// moment. They lie ahead by their thresholds, so remind is used without the check of remindAhead.
void setNotificationsDelay() {
    if (!GameSettings::LocalNotificationEnabledDelay || !Settings::LocalNotificationEnabled()) return;
    const Date now{platform::Clock::epochMilliseconds()};
    Console::info(fmt::format("Come-back reminders count from {}", now.milliseconds));
    remind(DELAY_SMALL, L["NOTIFICATION_DELAY_SMALL"], shifted(now, GameSettings::DelayThresholdSmallHours * HOUR_MS));
    remind(DELAY_MEDIUM, L["NOTIFICATION_DELAY_MEDIUM"],
           shifted(now, GameSettings::DelayThresholdMediumHours * HOUR_MS));
    remind(DELAY_LARGE, L["NOTIFICATION_DELAY_LARGE"], shifted(now, GameSettings::DelayThresholdLargeHours * HOUR_MS));
}

// A tournament without a name sets no reminder, because the text is built around it. The lead is
// in minutes here, in hours for the daily one.
void setNotificationTournamentEnding() {
    if (!GameSettings::LocalNotificationEnabledTournament || !Settings::TournamentLocalNotificationEnabled()) return;
    const auto& facts = state().tournament;
    if (!facts || facts->name.empty()) return;
    remindAhead(TOURNAMENT_ENDING, L("TOURNAMENT_ENDING", {{"name", facts->name}, {"desc", facts->description}}),
                facts->end, GameSettings::TournamentEndingThresholdMinutes * MINUTE_MS);
}

// Only stores the facts. A reminder that is already pending keeps its old text and time until
// setNotificationDaily runs again.
void setDaily(Date end, const std::string& prize, bool todayIsComplete, Date nextEnd, int daysToNext,
              const std::string& nextPrize) {
    State& facts = state();
    facts.DailyDate = end;
    facts.DailyPrize = prize;
    facts.DailyCompleted = todayIsComplete;
    facts.NextDate = nextEnd;
    facts.DaysToNextPrize = daysToNext;
    facts.NextPrize = nextPrize;
}

// Passing nothing forgets the earlier tournament, so the next setNotificationTournamentEnding
// returns early.
void setTournamentEnding(std::optional<TournamentFacts> facts) {
    state().tournament = std::move(facts);
}

} // namespace LocalNotification
