// The mailbox messages that the game writes to the player by itself.
#include "pelmo/model/inbox/ClientNotifications.h"

#include "base/Log.h"

void ClientNotifications::onFeatureUnlock(const std::string&) {
    notYetBuilt("ClientNotifications::onFeatureUnlock");
}

void ClientNotifications::onHoleUnlocked(int) {
    notYetBuilt("ClientNotifications::onHoleUnlocked");
}

int ClientNotifications::getNumMessages() {
    notYetBuilt("ClientNotifications::getNumMessages");
    return 0;
}

int ClientNotifications::getNumUnreadMessages() {
    notYetBuilt("ClientNotifications::getNumUnreadMessages");
    return 0;
}

void ClientNotifications::addMailboxIntroMessage() {
    notYetBuilt("ClientNotifications::addMailboxIntroMessage");
}

void ClientNotifications::addTournamentEndedNotification(int) {
    notYetBuilt("ClientNotifications::addTournamentEndedNotification");
}
