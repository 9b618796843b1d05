// Opens what waits for the player: an entry of the inbox, or the tournament with its prizes.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/inbox/Inbox.h"

namespace NotificationDisplay {

// A prize without an amount shows nothing and calls back at once, so that whoever opened it goes on.
void displayNotification(const Inbox::Entry& notification, const Callback<>& onDone = {});
void openTournamentDialog();

} // namespace NotificationDisplay
