// The world map: one course at a time, with its pins, the player's avatar and the way into a hole.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/map/MapLayers.h"
#include "pelmo/ui/widgets/HUDState.h"

#include <limits>
#include <optional>
#include <utility>

class ChangeCourseTimer;
class CourseSign;
class CourseTransitionBlur;
class GenericEaser;
class GlimTextRendered;
class HoleDescriptor;
class Map;
class MapAnimationManager;
class MapHole;
class PauseableSoundEffect;
class PlayerAvatar;

// There is one, for the rest of the process; making a second throws. Until then the static functions do nothing.
// Floors below reach it through the MapView port.
class NewMapManager : public GlimElementContainer, public IHUDController {
public:
    // The screen less its bottom band.
    static constexpr int VIEWPORT_HEIGHT = 730;
    static constexpr int MAP_WIDTH = 1024;
    // The ends of the picture, seen only while the map is dragged past them.
    static constexpr int MAP_TOP_GUTTER_HEIGHT = 60;
    static constexpr int MAP_BOTTOM_GUTTER_HEIGHT = 60;

    NewMapManager();
    ~NewMapManager() override;

    // ---- Showing and hiding (NewMapManager.cpp)

    static Ref<NewMapManager> instance();
    // Makes the map if there is none. A map that is showing already drops `onShow`.
    static Ref<NewMapManager> show(const Callback<>& onShow = {});
    // Closes the top dialog too. With `zoom` it dives into the player's hole, and the next `show` backs out again.
    static void close(bool zoom, const Callback<>& onReallyClosed = {});
    // After a change of the player's data; `resetPlayer` rebuilds the map at their lowest incomplete hole.
    static void update(bool resetPlayer = false);
    static bool mapShowing();
    static void updateMapHole(int holeId);
    static bool canShowCoursePickerTutorial();
    static bool showCoursePickerTutorial(const Callback<>& onClose = {});
    static void debugUnlockAllHoles();
    static void debugUnlockCourse(int courseId);

    Ref<HUDState> getHUDState() override { return _hudState; }
    const Ref<Map>& currentMap() const { return _currentMap; }
    const Ref<GlimElementContainer>& scrollContainer() const { return _scrollContainer; }
    int currentCourseId() const { return _currentCourseId; }
    void setY(double y) override;

    // Never calls back while the map is hidden or the hole dialog is open.
    void showDialogs(const Callback<>& onDialogsShown = {});
    void lockMap();
    void unlockMap();
    void updateMap();
    void updatePlayerAvatar();
    // Start and unload the creatures.
    void onEnterMap();
    void onLeaveMap();
    void showMapRefresh(bool update = false) { setMapRefresh(true, update); }
    void hideMapRefresh(bool update = false) { setMapRefresh(false, update); }
    bool mapRefreshShowing() const { return _showMapRefresh; }
    void showCourseSign(bool silent = false);
    void hideCourseSign();
    // On the pin of the player's hole.
    void playEarnedStarAnimations(int startingStar, int numStarsEarned, const Callback<>& onDone);
    void playHoleUnlockAnimation(const Callback<>& onDone = {});

    // ---- Opening a hole's screen (MapSummaries.cpp)

    // The next summary first makes sure of a server session.
    static inline bool _testForActiveServerSession = true;

    // The hole dialog, the tournament dashboard, the daily screen or the star gate; by default for the player's hole.
    static void showHoleSummary(const Ref<HoleDescriptor>& hole = {});
    static void closeHoleSummary(bool showTitleScreen = true, bool closeOpenDialogs = true,
                                 bool startAnimations = false);
    static void onCloseTournamentDashboard();
    // An opening that ends short of a screen: the pins take taps again, unless a hole's screen opened meanwhile.
    static void abandonHoleSummary();
    static bool holeSummaryOpen();
    // While set, pins ignore taps.
    static bool summaryShowing();
    static void setSummaryShowing(bool showing);

    bool canShowHoleSummary() const;
    // Walks on after a won hole; the next summary then opens by itself.
    void movePlayerToNextHole(const Callback<>& onDone = {});
    const Ref<HoleDescriptor>& nextHole() const { return _nextHole; }
    void cancelNextHole();

    // ---- Scrolling and changing course (MapScrolling.cpp)

    void addMapForCourse(int courseId, const Callback<>& onDone = {});
    // What the creatures of the course shown are drawn in.
    const MapLayers& creatureLayers() const { return _layers; }
    // Both are ignored while a change is under way.
    void goToCourse(int courseId);
    void goToNextCourse(int delta);
    // 0 at the map's top end, negative below.
    double mapScrollY() const { return _mapContainer->y(); }
    void setMapScrollY(double y);
    void scrollMapTo(double y, double dt = 0.5, const Callback<>& onDone = {});
    void enableMapScroll(bool flag) { _scrollContainer->setInteractive(flag); }

    // For ChangeCourseTimer.
    void createBlurOverlay(int courseDelta);
    void showCourseTransitionSign();
    void updateCourseTransitionText();
    void destroyBlurOverlay();

    // ---- The avatar (MapAvatarMoves.cpp)

    // -1 until the avatar is first placed.
    int holeidPlayer() const { return _holeidPlayer; }
    // The map that the avatar's next move to another course builds is dimmed.
    bool dimMapOnChange() const { return _dimMapOnChange; }
    void setDimMapOnChange(bool dim) { _dimMapOnChange = dim; }
    void setPlayerAtHole(int holeId, bool updateMapPosition = true, bool forcePosition = false,
                         bool animateScroll = true);
    void portPlayerToHole(int holeId, const Callback<>& onDone = {});
    // Never calls back for a hole that does not exist.
    void centerMapOnHole(int holeId, const Callback<>& onDone = {}, bool movePlayer = true);
    void centerMapToHighestHole(bool animate = true, const Callback<>& onDone = {});
    void centerMapToPlayer(bool animate = true, const Callback<>& onDone = {});
    bool isPlayerVisible() const;

private:
    void onAddedToStage();
    void showMap(const Callback<>& onShow = {});
    void completeShow();
    void scrollMapIn(const Callback<>& onDone);
    void stopFade();
    void onVisible();
    void closeMap(bool zoom = false, const Callback<>& onReallyClosed = {});
    void finishClose(const Callback<>& onReallyClosed);
    void zoomMapIn(const Callback<>& onDone);
    void zoomMapOut(const Callback<>& onDone);
    void resetToLowestIncompleteHole();
    void setMapRefresh(bool show, bool update);
    void openEveryPin();

    void openHoleScreen(Ref<HoleDescriptor> hole);
    void openTournament(int courseId);
    void autoShowHoleSummary();

    void createCourseTransition();
    void dropMap();
    void changeCourse(int courseId);
    void endMapChange() { _mapChanging = false; }
    void initializeScroll();
    // Lays the map out for AppBase's band again, after the stage took another size, where it was scrolled to.
    void refit();
    // Gives the map as much of its sides as the screen shows beyond its edges.
    void fitMapSides();
    void onScrollUpdate();
    void hidePinsOutOfView();
    void swapMaps();
    // With a pin, frames it (frameScroll).
    void doMapScroll(double targetY, bool animate = true, const Callback<>& onDone = {}, const MapHole* pin = nullptr);
    double frameScroll(const MapHole& pin, double scroll, bool animate);
    // The pin's flag, base and stars, with the avatar on it where the player stands, in the map's units.
    Rect pinBox(const MapHole& pin) const;
    // A shape in the map's units, in the footer's coordinates, with the map at that scroll and pan.
    Rect onFooter(const Rect& shape, double position, double pan) const;
    // The left and right of the map's picture in the footer's coordinates where the map stands so, on a screen that
    // shows country beside it; none where the picture spans the screen.
    std::optional<std::pair<double, double>> mapOnFooter(double position, double pan) const;
    // The screen's band above the footer, between its sides, in the footer's coordinates.
    Rect shownAboveFooter() const;
    // The pedestals and stars of the holes, `except` left out, as far as they show above the footer with the map so.
    std::vector<Rect> pedestalsOnFooter(const MapHole* except, double position, double pan) const;
    // Has the course sign keep off the pins that show above the footer where the map stands now.
    void keepSignClearOfPinsInView();
    // The footer's rows of icons were laid out again.
    void onFooterRowsChanged();
    double mapHeight() const { return _mapHeight * MAP_SCALE; }
    double scrollRange() const { return mapHeight() + _endLift - VIEWPORT_HEIGHT / scaleY(); }
    // How far the map's picture reaches below the footer's top edge with the map at its end, in the scroll's units.
    double pictureBelowEnd() const;

    void onPlayerAvatarStartMoveComplete(int holeId, int courseId, const Callback<>& onDone);
    void completePlayerAvatarMovement(int holeId, const Callback<>& onDone);
    void centerMapOn(double mapY, bool animate, const Callback<>& onDone, const MapHole* pin);

    // Widens the picture to the window; again when the stage takes another size.
    double MAP_SCALE;
    // What the zoom moves, and what a drag starts on.
    Ref<GlimElementContainer> _scrollContainer;
    // Its y is the scroll position.
    Ref<GlimElementContainer> _mapContainer;
    MapLayers _layers;
    Ref<MapAnimationManager> _mapAnimationManager;
    Ref<HUDState> _hudState;
    Ref<CourseSign> _courseSign;

    Ref<Map> _currentMap;
    int _currentCourseId = 0;
    int _mapHeight = 0;
    // How far past its end the map may rest: framed on the player's pin with no room for the course sign at the end,
    // the map rises a little on what its picture holds under the footer.
    double _endLift = 0;
    // A change of course or a re-centring runs: the timers and the sign ignore the scrolling.
    bool _mapChanging = false;
    // The running scroll to a framed pin, for which the course sign has its place already, by number; 0 for none.
    int _framingScroll = 0;
    int _framingScrolls = 0;
    // The footer's rows of icons changed while a framing scroll ran, and are looked at again as it ends.
    bool _rowsChangedWhileFraming = false;
    bool _showMapRefresh = false;

    Ref<PlayerAvatar> _playerAvatar;
    int _holeidPlayer = -1;
    bool _dimMapOnChange = false;

    bool _isShowing = false;
    bool _summaryShowing = false;
    WeakRef<GenericEaser> _showHideEaser;
    Ref<HoleDescriptor> _nextHole;

    bool _isZoomedIn = false;
    double _restoreScale = 1;
    // The scroll at which the map was last framed on the player's pin; none once it was brought elsewhere.
    double _playerFramedAt = std::numeric_limits<double>::quiet_NaN();
    Point _restorePosition;

    Ref<ChangeCourseTimer> _nextCourseTimer;
    Ref<ChangeCourseTimer> _previousCourseTimer;
    Ref<CourseTransitionBlur> _courseTransitionBlur;
    Ref<GlimElementContainer> _courseTransitionSign;
    Ref<GlimTextRendered> _courseTransitionText;
    Ref<PauseableSoundEffect> _transitionSound;
};
