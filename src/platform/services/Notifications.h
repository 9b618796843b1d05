// The desktop's stand-in for the scheduler of local notifications.
#pragma once

#include <string>
#include <vector>

// Calls: "notifyUser"(code, {title, body, vaveDate, ...}), "cancel"(code), "cancelAll" and "setBadgeNumber"(number).
// One that falls due while the game is minimised becomes a desktop notification; none outlasts the process.
namespace platform::Notifications {

inline constexpr const char* EXTENSION_ID = "notifications";

void install();

// The bodies of those that fell due. Without a window on a display they are only recorded.
const std::vector<std::string>& shown();

} // namespace platform::Notifications
