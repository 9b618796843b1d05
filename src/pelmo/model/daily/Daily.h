// The daily challenge.
#pragma once

class HoleDescriptor;

namespace msg {
class Prize;
}

namespace Daily {

inline constexpr int COURSE_ID = 2000001;
inline constexpr int HOLE_ID = 2000000;

// False for null.
bool isDaily(const HoleDescriptor* hole);

// Today's ladder prize; null for none.
const msg::Prize* getReward();
// Whether today's ladder prize can still be won. The local notification and the report mail follow it.
void setDailyRewardAvailable(bool available);

} // namespace Daily
