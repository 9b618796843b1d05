// The player's sticker collections.
#include "pelmo/model/collections/Collections.h"

#include "base/Log.h"

void Collections::init(const Callback<>&) {
    notYetBuilt("Collections::init");
}

bool Collections::finishedLoading() {
    notYetBuilt("Collections::finishedLoading");
    return false;
}

int Collections::getNumUnclaimedRewards() {
    notYetBuilt("Collections::getNumUnclaimedRewards");
    return 0;
}

bool Collections::hasUnseenQuestables() {
    notYetBuilt("Collections::hasUnseenQuestables");
    return false;
}
