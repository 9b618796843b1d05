// The mailbox messages that the game writes to the player by itself.
#pragma once

#include <string>

namespace ClientNotifications {

// Schedules the feature's message for a day later, once.
void onFeatureUnlock(const std::string& feature);

} // namespace ClientNotifications
