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

void Daily::setDaily(const std::string&, double) {
    notYetBuilt("Daily::setDaily");
}

bool Daily::canPlay() {
    notYetBuilt("Daily::canPlay");
    return false;
}

bool Daily::hasCompleted() {
    notYetBuilt("Daily::hasCompleted");
    return false;
}

bool Daily::shouldShowTutorial() {
    notYetBuilt("Daily::shouldShowTutorial");
    return false;
}
