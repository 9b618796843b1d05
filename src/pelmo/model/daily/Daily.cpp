// The daily challenge.
#include "pelmo/model/daily/Daily.h"

#include "base/Log.h"
#include "pelmo/model/courses/HoleDescriptor.h"

bool Daily::isDaily(const HoleDescriptor* hole) {
    return hole && hole->id() == HOLE_ID;
}

void Daily::setDailyRewardAvailable(bool) {
    notYetBuilt("Daily::setDailyRewardAvailable");
}

const msg::Prize* Daily::getReward() {
    notYetBuilt("Daily::getReward");
    return nullptr;
}
