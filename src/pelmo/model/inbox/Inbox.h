// The server's notifications to the player, and how often each has been read.
#pragma once

#include "base/Value.h"

#include <memory>
#include <vector>

namespace msg {
class Notification;
}

namespace Inbox {

inline constexpr int PLAYER_NOTIFICATION = 2;
inline constexpr int SYSTEM_NOTIFICATION = 100;
inline constexpr int PUSH_NOTIFICATION = 101;

// Shared with the screen that shows it, which may mark it claimed.
using Entry = std::shared_ptr<msg::Notification>;

// From now on, notifications that the server pushes are added.
void listenToServer();

// Adds them all, and takes the view counts from the player's store.
void setNotifications(const std::vector<msg::Notification>& list);
// At the end, in place of any with its id. One that says nothing that a row could show (its data dropped on the way as
// too long, or no text of it reading whole) and gives nothing is left out, with a line in the log.
void addNotification(const msg::Notification& notification);
// A push message, with "from" and "message", becomes the only entry.
void addPush(const Value& data);

const std::vector<Entry>& getNotifications();
bool hasNotifications();
// Null for none.
Entry getNotificationByReplyId(int id);
// The parsed message data; an empty object, and a line in the log, when it is no JSON object.
Value dataOf(const msg::Notification& notification);

int getNumUnreadNotifications();
bool hasViewedNotification(int id);
void addNotificationViewed(int id);
// Rewrites a prize's message as claimed, and counts a view. `activated` is for a buff that is running.
void markClaimed(msg::Notification& notification, bool activated = false);

void removeNotification(const Entry& notification);
void removeClaimedNotifications();
// The view counts stay.
void clearNotifications();

} // namespace Inbox
