// Answers the floors below with the world map. Before the map is built, it does nothing and runs any completion.
#pragma once

#include "glimmet/GlimStage.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/topbar/MapDialogManager.h"

// Forwards calls made through the MapView port to the one NewMapManager, and a few to the static
// state of Map, MapDialogManager and CourseDialogs. It holds no state: map() looks the instance up
// anew on each call, so the port can be used before build() and goes on working after it. Calls to
// instance methods go through withMap when nothing waits on them, and through a null test that
// runs the completion at once when something does.
class MapViewPort : public MapView {
public:
    void build() override {
        // The constructor registers the new map as the instance and throws if there already is
        // one, so this test is what lets build() be called twice. The map starts invisible and
        // stays so until show().
        if (!map()) GlimStage::current()->getLayerBase()->addChild(make<NewMapManager>());
    }
    void show(const Callback<>& onShow) override { NewMapManager::show(onShow); }
    // With zoom, onClosed waits for the 0.5 s zoom and the 1 s fade, then for the next frame.
    // mapShowing() stays true until that fade ends.
    void close(bool zoom, const Callback<>& onClosed) override { NewMapManager::close(zoom, onClosed); }
    bool mapShowing() override { return NewMapManager::mapShowing(); }
    bool unlockAll() override { return Map::UnlockAll; }
    // Without reset the avatar stays put unless it has no hole or its hole is not unlocked by
    // progress. It then goes to the lowest incomplete hole, or one before it at a locked gate: 20
    // when 21 is locked.
    void update(bool reset) override { NewMapManager::update(reset); }
    void updateMapHole(int holeID) override { NewMapManager::updateMapHole(holeID); }
    void showMapRefresh() override { withMap(&NewMapManager::showMapRefresh, true); }
    void lockMap() override { withMap(&NewMapManager::lockMap); }
    void unlockMap() override { withMap(&NewMapManager::unlockMap); }
    void onEnterMap() override { withMap(&NewMapManager::onEnterMap); }
    void onLeaveMap() override { withMap(&NewMapManager::onLeaveMap); }

    void showDialogs(const Callback<>& onShown) override { map() ? map()->showDialogs(onShown) : onShown(); }
    bool isQueueProcessing() override { return MapDialogManager::isQueueProcessing(); }
    void setShouldShowBundleDialog(bool show) override { MapDialogManager::ShouldShowBundleDialog = show; }
    void showCoursePicker() override { CourseDialogs::showPicker(); }
    bool showCoursePickerTutorial(const Callback<>& onClose) override {
        return NewMapManager::showCoursePickerTutorial(onClose);
    }
    // The welcome belongs to the map: when the map has closed for a hole, or a hole is on the table, by the time the
    // avatar reaches the new course, it only gives the map back, as its close would.
    void showCourseUnlocked(const Callback<>& onClose) override {
        // mapShowing() is true only when there is an instance, so map() below needs no null test
        // of its own.
        if (!NewMapManager::mapShowing() || HoleInPlay::port().inProgress()) return onClose();
        CourseDialogs::showWelcome(map()->holeidPlayer(), onClose);
    }

    void showHoleSummary(int holeID) override { NewMapManager::showHoleSummary(MapCourses::getHoleByID(holeID)); }
    bool holeSummaryOpen() override { return NewMapManager::holeSummaryOpen(); }
    void setSummaryShowing(bool showing) override { NewMapManager::setSummaryShowing(showing); }
    void closeHoleSummary() override { NewMapManager::closeHoleSummary(); }
    void returnFromHoleSummary() override { leaveHoleSummary(true, false); }
    void leaveHoleSummary(bool showTitleScreen, bool restartAnimations) override {
        // The false leaves open dialogs to the caller. The title screen and map come back only if
        // a summary still counts as open at this call, so make it before the dialog is gone.
        NewMapManager::closeHoleSummary(showTitleScreen, false, restartAnimations);
    }
    void onCloseTournamentDashboard() override { NewMapManager::onCloseTournamentDashboard(); }
    void testForActiveServerSession() override { NewMapManager::_testForActiveServerSession = true; }

    bool isPlayerVisible() override { return map() && map()->isPlayerVisible(); }
    void setPlayerAtHole(int holeID) override { withMap(&NewMapManager::setPlayerAtHole, holeID, true, false, true); }
    void portPlayerToHole(int holeID) override { withMap(&NewMapManager::portPlayerToHole, holeID, nullptr); }
    void centerMapToPlayer() override { withMap(&NewMapManager::centerMapToPlayer, true, nullptr); }
    void centerMapOnHole(int holeID, const Callback<>& onDone, bool movePlayer) override {
        map() ? map()->centerMapOnHole(holeID, onDone, movePlayer) : onDone();
    }
    void setDimMapOnChange(bool dim) override { withMap(&NewMapManager::setDimMapOnChange, dim); }
    void playEarnedStarAnimations(int firstStar, int numStars, const Callback<>& onDone) override {
        map() ? map()->playEarnedStarAnimations(firstStar, numStars, onDone) : onDone();
    }
    // onDone runs when the avatar arrives, before any summary that opens by itself after the
    // delay.
    void movePlayerToNextHole(const Callback<>& onDone) override {
        map() ? map()->movePlayerToNextHole(onDone) : onDone();
    }
    void playHoleUnlockAnimation(const Callback<>& onDone) override {
        map() ? map()->playHoleUnlockAnimation(onDone) : onDone();
    }

    // The raw pointer outlives the temporary Ref because the manager's static state holds another.
    GlimElement* screen() override { return map().get(); }
    HUDState* hudState() override { return map() ? map()->getHUDState().get() : nullptr; }
    bool canShowCoursePickerTutorial() override { return NewMapManager::canShowCoursePickerTutorial(); }
    bool coursePickerOpen() override { return CourseDialogs::isOpen(); }

private:
    static Ref<NewMapManager> map() { return NewMapManager::instance(); }

    // Default arguments do not apply through a member pointer, so callers spell out each one, down
    // to a nullptr completion.
    template <class Method, class... Args>
    static void withMap(Method method, Args... args) {
        if (map()) (map().get()->*method)(args...);
    }
};
