// The daily challenge.
#pragma once

#include <string>

class HoleDescriptor;

namespace msg {
class Prize;
}

namespace Daily {

inline constexpr int COURSE_ID = 2000001;
inline constexpr int HOLE_ID = 2000000;

// The days in a row on which the challenge was completed.
inline int dailyTally = 0;

// False for null.
bool isDaily(const HoleDescriptor* hole);

// Today's ladder prize; null for none.
const msg::Prize* getReward();
// Whether today's ladder prize can still be won. The local notification and the report mail follow it.
void setDailyRewardAvailable(bool available);

// From the hole's settings as JSON. The expiry is on the server's clock; 0 when unknown.
void setDaily(const std::string& json, double expiry);
bool canPlay();
bool hasCompleted();

// It is enabled, and the player stands at the hole that unlocks it.
bool shouldShowTutorial();

} // namespace Daily
