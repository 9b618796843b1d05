// The mailbox messages that the game writes to the player by itself.
#pragma once

#include <string>

namespace ClientNotifications {

// Schedules the feature's message for a day later, once.
void onFeatureUnlock(const std::string& feature);
// Sends the message that comes with that hole, if there is one.
void onHoleUnlocked(int holeID);
// Tells the player's rank in a tournament that is over, if they took part.
void addTournamentEndedNotification(int tournamentID);

int getNumMessages();

int getNumUnreadMessages();

// The welcome to the mailbox.
void addMailboxIntroMessage();

} // namespace ClientNotifications
