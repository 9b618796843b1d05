// The player's sticker collections.
#pragma once

#include "base/Callback.h"

namespace Collections {

// After each load of the game data. `onUpdate` runs whenever they change.
void init(const Callback<>& onUpdate);

bool finishedLoading();

int getNumUnclaimedRewards();

bool hasUnseenQuestables();

} // namespace Collections
