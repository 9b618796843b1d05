// The daily challenge.
#include "pelmo/model/daily/Daily.h"

#include "base/Log.h"

void Daily::setDailyRewardAvailable(bool) {
    notYetBuilt("Daily::setDailyRewardAvailable");
}
