// The pickup of stickers that have been won: they wait on a ring, then fly to their sets' strips, set by set.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Ref.h"

#include <vector>

class CollectionGoober;

namespace msg {
class CollectionItem;
}

// A "run" lasts from the first strip's entry to the last one's exit. It waits for its turn on the top bar.
namespace CollectionUIManager {

// They are gathered after five seconds, or when they are tapped. One without a known set or a picture is not shown.
void addItems(const std::vector<msg::CollectionItem>& items);
void addTutorialGoober(const Ref<CollectionGoober>& goober);
// In the top layer, for the next batch only.
void setNextSpawnLocation(Point point);

void collectItem(const Ref<CollectionGoober>& goober);
void startCollectingItems();
// At once unless a run is under way. It replaces an earlier callback.
void callAfterCollectingDone(const Callback<>& callback);
// Also ends the run, with its callback.
void removeAllGoobers();

} // namespace CollectionUIManager
