// The pushed messages that the player has been given. The server sends each one again behind every answer until the
// game clears it, so one whose answer was lost still arrives, and one that arrives twice is handled once.
#pragma once

namespace PushReceipts {

// True the first time that the current player is given a message of this notification id, which it then remembers
// in the player's store, across runs. Ids below 1 belong to no stored push and are always new.
bool firstSight(int notificationId);

} // namespace PushReceipts
