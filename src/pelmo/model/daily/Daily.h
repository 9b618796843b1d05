// The daily challenge.
#pragma once

namespace Daily {

// Whether today's ladder prize can still be won. The local notification and the report mail follow it.
void setDailyRewardAvailable(bool available);

} // namespace Daily
