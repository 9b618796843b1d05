// The world map and its dialog queue.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class GlimElement;
class HUDState;

class MapView : public Port<MapView> {
public:
    // The course file could not be downloaded: sets the refresh notice and redraws the map, when there is one.
    virtual void showMapRefresh() {}

    virtual bool mapShowing() { return false; }
    // The developer's switch that opens every star gate.
    virtual bool unlockAll() { return false; }

    // Redraws the map; with `reset`, at the player's lowest incomplete hole.
    virtual void update(bool /*reset*/ = false) {}
    // Closes no dialog: brings the map back from behind a hole summary, a dashboard or the daily screen, and unlocks
    // the pins, as NewMapManager::closeHoleSummary(true, false).
    virtual void returnFromHoleSummary() {}

    // As the NewMapManager method of the same name.
    virtual void setPlayerAtHole(int /*holeID*/) {}
    // ---- Start-up and links

    // Makes the map, not showing yet, on the stage's base layer.
    virtual void build() {}
    // For TitleScreen. Calls back once the map is on screen.
    virtual void show(const Callback<>& onShow) { onShow(); }
    // Runs the map's dialog queue.
    virtual void showDialogs(const Callback<>& onDialogsShown) { onDialogsShown(); }
    virtual bool isQueueProcessing() { return false; }
    // The id may be one that no hole has.
    virtual void showHoleSummary(int /*holeID*/) {}
    virtual bool holeSummaryOpen() { return false; }
    virtual void closeHoleSummary() {}
    // Walks the avatar there.
    virtual void portPlayerToHole(int /*holeID*/) {}
    // The next hole summary first makes sure of a server session.
    virtual void testForActiveServerSession() {}

    // ---- For the footer and the features' screens; as the NewMapManager members of the same names

    virtual bool isPlayerVisible() { return true; }
    virtual void centerMapToPlayer() {}
    virtual void centerMapOnHole(int /*holeID*/, const Callback<>& onDone, bool /*movePlayer*/) { onDone(); }
    virtual void onEnterMap() {}
    virtual void onCloseTournamentDashboard() {}
    virtual bool showCoursePickerTutorial(const Callback<>& /*onClose*/) { return false; }
    // Opens NewCoursePickerDialog.
    virtual void showCoursePicker() {}

    // ---- For the hole dialog; as the NewMapManager members of the same names

    virtual void close(bool /*zoom*/, const Callback<>& onClosed) { onClosed(); }
    virtual void onLeaveMap() {}
    // As closeHoleSummary, with other dialogs left open.
    virtual void leaveHoleSummary(bool /*showTitleScreen*/, bool /*restartAnimations*/) {}
    virtual void setSummaryShowing(bool /*showing*/) {}
    virtual void updateMapHole(int /*holeID*/) {}
    virtual void lockMap() {}
    virtual void unlockMap() {}
    virtual void setDimMapOnChange(bool /*dim*/) {}
    virtual void playEarnedStarAnimations(int /*firstStar*/, int /*numStars*/, const Callback<>& onDone) { onDone(); }
    virtual void movePlayerToNextHole(const Callback<>& onDone) { onDone(); }
    virtual void playHoleUnlockAnimation(const Callback<>& onDone) { onDone(); }
    // Opens NewCourseUnlockedScreen for the hole where the avatar stands.
    virtual void showCourseUnlocked(const Callback<>& onClose) { onClose(); }
    // MapDialogManager::ShouldShowBundleDialog.
    virtual void setShouldShowBundleDialog(bool /*show*/) {}

    // The map's element and its HUD state; null before it is built.
    virtual GlimElement* screen() { return nullptr; }
    virtual HUDState* hudState() { return nullptr; }
    virtual bool canShowCoursePickerTutorial() { return false; }
    virtual bool coursePickerOpen() { return false; }
};
