// The names that leaderboards can show without asking the social-login service.
#pragma once

#include <optional>
#include <string>

namespace PlayerNames {

inline constexpr char UNKNOWN[] = "???";
// In the ids of the server's robot players.
inline constexpr char ROBOT_MARK[] = "B0T";

// By social-login id or Facebook id; nothing for a stranger.
std::optional<std::string> ofFriend(const std::string& userID);
// Empty when the player has none.
std::string ofSelf();

} // namespace PlayerNames
