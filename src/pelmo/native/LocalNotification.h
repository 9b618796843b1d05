// The reminders that reach the player while the game is in the background.
#pragma once

#include "base/Value.h"

#include <optional>

// Nothing is pending in the foreground: the application cancels all at its start and at each activation, and at each
// deactivation cancels all and then sets the four kinds.
namespace LocalNotification {

inline constexpr const char* LIVES_FILL = "LIVES_FILL";
inline constexpr const char* DAILY = "DAILY";
inline constexpr const char* DELAY_SMALL = "DELAY_SMALL";
inline constexpr const char* DELAY_MEDIUM = "DELAY_MEDIUM";
inline constexpr const char* DELAY_LARGE = "DELAY_LARGE";
inline constexpr const char* TOURNAMENT_ENDING = "TOURNAMENT_ENDING";

// Opens the scheduler. Until then, and on a device without one, nothing is scheduled.
void init();
// The device has been registered for notifications. Scheduling needs that; cancelling does not.
bool canSendLocalNotification();

void cancelAllNotifications();
void cancelLivesFillNotification();
void cancelNotificationDaily();
void cancelNotificationsDelay();
void cancelNotificationTournamentEnding();

// Replaces the pending one of that code.
void setNotification(const std::string& code, const std::string& title, const std::string& body, Date when);
void setLivesFillNotification();
void setNotificationDaily();
void setNotificationsDelay();
void setNotificationTournamentEnding();

// ---- Facts for later reminders, kept for this run. Dates are on the server's clock.

// A prize is the words that name it, or empty.
void setDaily(Date end, const std::string& prize, bool todayIsComplete, Date nextEnd, int daysToNext,
              const std::string& nextPrize);

struct TournamentFacts {
    // Of the event.
    std::string name;
    // The objective of its course's first hole; empty when it has no hole.
    std::string description;
    // Of the event's active tournament.
    Date end;
};
// Nothing when there is no event, it cannot be played, or it has no active tournament.
void setTournamentEnding(std::optional<TournamentFacts> facts);

} // namespace LocalNotification
