// The dialogs and pickups of sticker collections.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "pelmo/core/ports/Port.h"

#include <string>
#include <vector>

namespace msg {
class CollectionItem;
class CollectionSet;
} // namespace msg

class CollectionScreens : public Port<CollectionScreens> {
public:
    // A pack of sticker pictures has arrived, or the download queue has run empty.
    virtual void onDownloadComplete() {}

    // The ids of the collections that have items to be won on a hole or a course, and QuestableNotificationPopUp for
    // one of them.
    virtual std::vector<int> getQuestablesByHole(int /*holeID*/) { return {}; }
    virtual std::vector<int> getQuestablesByCourse(int /*courseID*/) { return {}; }
    virtual void showQuestablePopUp(int /*collectionID*/, const Callback<>& onClose) { onClose(); }

    // Where the next collected items appear, in viewport pixels.
    virtual void setNextSpawnLocation(Point /*place*/) {}
    // Shows stickers that have just been won.
    virtual void addItems(const std::vector<msg::CollectionItem>& /*items*/) {}
    // Hands the set of the free sticker to the introduction, if that is open.
    virtual void showTutorialSet(const msg::CollectionSet& /*set*/) {}
    // Removes the collected items that are waiting or flying on the screen.
    virtual void removeAllGoobers() {}

    // As Collections' function of the same name, for the board in play.
    virtual void giveCollectionItemForClearingTableau() {}
    virtual void giveCollectionItemForStar(int /*star*/) {}
    // As CollectionUIManager's: the items on the table fly to their notification, and the callback waits for them.
    virtual void startCollectingItems() {}
    virtual void callAfterCollectingDone(const Callback<>& callback) { callback(); }

    // Opens CollectionsDialog.
    virtual void showCollections() {}
    // Queues NewFeatureCollections.
    virtual void queueIntroduction(const Callback<>& onClose) { onClose(); }
};
