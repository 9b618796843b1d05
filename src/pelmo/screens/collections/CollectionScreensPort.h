// Opens the collections' dialogs and runs their pickups for the rest of the game.
#pragma once

#include "glimmet/GlimStage.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/screens/collections/CollectionUIManager.h"
#include "pelmo/screens/collections/CollectionsDialog.h"
#include "pelmo/screens/collections/NewFeatureCollections.h"
#include "pelmo/screens/collections/QuestableNotificationPopUp.h"

// Forwards the calls of the CollectionScreens interface to the album, the introduction, the set
// model and the pickup of stickers. It keeps no state of its own; what it adds is the lookup of
// holes, courses and sets by id, and the conversion of points to the top layer.
class CollectionScreensPort : public CollectionScreens {
public:
    void onDownloadComplete() override { CollectionsDialog::onDownloadComplete(); }
    void showCollections() override { CollectionsDialog::open(); }
    void queueIntroduction(const Callback<>& onClose) override { make<NewFeatureCollections>(onClose)->queue(); }
    void showTutorialSet(const msg::CollectionSet& set) override {
        // Does nothing unless the introduction is open.
        if (const auto intro = DialogBase::findOpen<NewFeatureCollections>())
            intro->showPlayerCollection(PlayerCollection::fromCollectionSet(set));
    }

    std::vector<int> getQuestablesByHole(int holeID) override {
        // The raw pointer serves for this one call; what the lookup returned lives until the
        // statement ends.
        return Collections::getQuestablesByHole(MapCourses::getHoleByID(holeID).get());
    }
    std::vector<int> getQuestablesByCourse(int courseID) override {
        return Collections::getQuestablesByCourse(MapCourses::getCourseByID(courseID).get());
    }
    void showQuestablePopUp(int collectionID, const Callback<>& onClose) override {
        const auto set = Collections::getCollection(collectionID);
        // An unknown set has no pop-up to close, so onClose runs at once and the caller's sequence
        // still goes on.
        set ? make<QuestableNotificationPopUp>(set, onClose)->show() : onClose();
    }

    void giveCollectionItemForClearingTableau() override { Collections::giveCollectionItemForClearingTableau(); }
    void giveCollectionItemForStar(int star) override { Collections::giveCollectionItemForStar(star); }

    void addItems(const std::vector<msg::CollectionItem>& items) override { CollectionUIManager::addItems(items); }
    void setNextSpawnLocation(Point point) override {
        // The manager expects the top layer's coordinates, while callers pass global ones.
        CollectionUIManager::setNextSpawnLocation(GlimStage::current()->getLayerTop()->globalToLocal(point));
    }
    void startCollectingItems() override { CollectionUIManager::startCollectingItems(); }
    void callAfterCollectingDone(const Callback<>& callback) override {
        CollectionUIManager::callAfterCollectingDone(callback);
    }
    void removeAllGoobers() override { CollectionUIManager::removeAllGoobers(); }
};
