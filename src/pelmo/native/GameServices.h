// Leaderboards and achievements of the platform's own game service.
#pragma once

#include "base/Ref.h"

#include <string>

// The adapter for a platform without such a service.
class GameServiceBase : public RefCounted {
public:
    virtual bool isSupported() const { return false; }
    virtual bool isAuthenticated() const { return false; }
    virtual void authenticate() {}
    virtual void submitAchievement(const std::string& /*name*/, double /*amtComplete*/) {}
    virtual void submitLeaderboardScore(int /*score*/, const std::string& /*leaderboard*/) {}
};

// Forwards to the adapter of the platform, which is chosen at first use. Every call returns at once.
namespace GameServices {

// The player's total of stars.
inline constexpr const char* STARS_LEADERBOARD = "wizzle_stars";

// Chooses the adapter anew.
void init();
bool isAuthenticated();
void authenticate();
void submitAchievement(const std::string& name, double amtComplete);
void submitLeaderboardScore(int score, const std::string& leaderboard);

} // namespace GameServices
