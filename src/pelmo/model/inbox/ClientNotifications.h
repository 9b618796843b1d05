// The mailbox messages that the game writes to the player by itself.
#pragma once

#include "base/Value.h"

#include <string>
#include <vector>

// One message as the mailbox shows it. Its texts are already in the player's language.
struct ClientNotification {
    static constexpr int NotificationType_UNLOCK_HOLE = 0;
    static constexpr int NotificationType_UNLOCK_COURSE = 1;
    static constexpr int NotificationType_UNLOCK_CHEEVO = 3;
    static constexpr int NotificationType_NEW_MAILBOX = 5;
    static constexpr int NotificationType_END_OF_CONTENT = 6;
    static constexpr int NotificationType_PURCHASE_SUCCESSFUL = 7;
    static constexpr int NotificationType_FEATURE_UNLOCK = 8;
    static constexpr int NotificationType_DAILY_CHALLENGE_REPORT = 9;
    static constexpr int NotificationType_ONBOARD = 10;
    static constexpr int NotificationType_TOURNAMENT_ENDED = 11;
    static constexpr int NotificationType_SEASON = 12;

    static constexpr int NotificationState_UNREAD = 0;
    static constexpr int NotificationState_READ = 1;
    static constexpr int NotificationState_DELETED = 2;

    std::string ID = "INVALID";
    int notificationType = NotificationType_NEW_MAILBOX;
    // holeID, featureName, achievementName or tournament_id, by type.
    Value notificationData = Value::Object{};
    std::string bodyText;
    std::string headerText;
    // Empty for none.
    std::string subHeaderText;
    // Once viewed it is deleted rather than kept as read. The mailbox sets it when the message's button is used.
    bool deleteAfterViewing = false;
};

// The state of each message lives in the current player's store; the definitions live for the run. A message is
// added once per player: deleted is final, and only the daily report leaves room for the next day's.
namespace ClientNotifications {

inline constexpr char PURCHASE_SUCCESSFUL_PREFIX[] = "purchase_successful_";
inline constexpr char TOURNAMENT_END_PREFIX[] = "tournament_ended_";

// What an achievement's message needs to know of it.
struct AchievementNote {
    int id = 0;
    std::string name;
    std::string task;
    bool completed = false;
};

// Makes the built-in definitions once, and takes the states from the current player's store.
void initClientNotifications();
void loadNotificationDefinitions();

// The ids that exist now, in no fixed order. Promotes the scheduled messages that have fallen due by the server's
// clock.
std::vector<std::string> getClientNotifications();
int getNumMessages();
int getNumUnreadMessages();
bool hasNotifications();
// An id that was never added counts as viewed.
bool hasViewed(const std::string& id);
void addNotificationViewed(const std::string& id);
void deleteNotification(const std::string& id);
// Null for none. Owned by the list of definitions, which only grows.
ClientNotification* getDefinition(const std::string& id);

// ---- The moments that make messages

// The welcome to the mailbox.
void addMailboxIntroMessage();
// Sends the message that comes with that hole, if there is one.
void onHoleUnlocked(int holeID);
// Schedules the feature's message for a day later, once.
void onFeatureUnlock(const std::string& featureName);
void onPurchasesuccessful();
void makePurchaseSuccessfulDefinition(const std::string& id);
void makeTourneeEndedDefinition(int tournamentID, int rank);
// Tells the player's rank in a tournament that is over, if they took part.
void addTournamentEndedNotification(int tournamentID);
// Today's report, by the server's clock in UTC.
void addDailyChallengeMessage();
// The incomplete achievements after a full sync. At a player's first sync they are only recorded, as deleted.
void onAchievementsUnlocked(const std::vector<AchievementNote>& achievements);
void onAchievementUnlocked(const AchievementNote& achievement);

} // namespace ClientNotifications
