// The world map's construction, its coming and going, and its refreshes.
#include "pelmo/map/NewMapManager.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/PauseableSoundEffect.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/map/ChangeCourseTimer.h"
#include "pelmo/map/CourseSign.h"
#include "pelmo/map/CourseTransitionBlur.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/PlayerAvatar.h"
#include "pelmo/map/creatures/MapAnimationManager.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "platform/App.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double COURSE_CHANGE_DELAY = 1.25;
constexpr double FADE_IN_TIME = 0.5;
constexpr double ZOOM = 2;
constexpr double ZOOM_TIME = 0.5;
constexpr double ZOOM_FADE_TIME = 1;
constexpr double ZOOMED_ALPHA = 0.75;
// Keeps the avatar's tap target off the pin's.
constexpr double AVATAR_TARGET_SHIFT = -20;
constexpr int DEBUG_UNLOCKED_COURSE = 10;

struct State {
    Ref<NewMapManager> instance;
};

// Of the map's art: anchored, as names outside bind to it, and set again by the next map shown.
struct Art {
    double magnification = 1;
};

// A screen narrower than 4:3 shows the whole width of the map, smaller; one of low density takes only half of the
// narrowing. A wider screen keeps the platform's map scale alone, and so shows about as much of the course as 4:3 at
// every shape, the map's picture going on at its sides: widened to fill the screen, the map showed three pins at 32:9.
double mapScaleForWindow() {
    const double extraWidth = std::min(0.75 * platform::stageWidth() / platform::stageHeight() - 1, 0.0);
    return 1 + (GlimUtils::ScreenPixelDensity >= 1 ? extraWidth : extraWidth / 2);
}

Ref<HoleDescriptor> furthestHole() {
    return MapCourses::getHighestReleasedHoleBefore(PlayerItems::getLowestIncompleteHole());
}

} // namespace

double& MapArt::Magnification = anchored<Art>().magnification;

NewMapManager::NewMapManager()
    : MAP_SCALE(mapScaleForWindow()) {
    if (instance()) throw std::logic_error("already have NewMapManager instance");
    immortal<State>().instance = this;
    setName("map");
    setVisible(false);
    _hudState = HUDState::createDefaultState(this);

    _scrollContainer = addChild(make<GlimElementContainer>());
    _mapContainer = _scrollContainer->addChild(make<GlimElementContainer>());
    _mapContainer->setScale(MAP_SCALE);
    _mapContainer->setY(VIEWPORT_HEIGHT);
    setScale(Platform::current().mapScale());
    setX((AppBase::ScreenWidth - MAP_WIDTH * scaleX() * MAP_SCALE) / 2);
    MapArt::Magnification = std::max(1.0, scaleX() * MAP_SCALE);

    _playerAvatar = make<PlayerAvatar>(true);
    _playerAvatar->setClickTargetOffset(AVATAR_TARGET_SHIFT, 0);
    _nextCourseTimer = make<ChangeCourseTimer>(1, COURSE_CHANGE_DELAY);
    _previousCourseTimer = make<ChangeCourseTimer>(-1, COURSE_CHANGE_DELAY);
    _courseSign = make<CourseSign>(MAP_SCALE);
    if (const auto footer = TopBar::port().footer()) footer->addChildAt(_courseSign, 0);
    _mapAnimationManager = make<MapAnimationManager>(_layers);
    createCourseTransition();
    addChild(_layers.stationary);
    keep(addEventListener(ADDED_TO_STAGE, {this, &NewMapManager::onAddedToStage}));
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, &NewMapManager::refit}));
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::FOOTER_ROWS_CHANGED,
                                                    {this, &NewMapManager::onFooterRowsChanged}));
}

// What lay in the middle of the map's view stays there; a view framed on the player's pin, and left so, is framed on
// it again, as a launch at the new size frames it, since where the course sign finds room differs from size to size.
void NewMapManager::refit() {
    const double middle = (VIEWPORT_HEIGHT / 2.0 / scaleY() - mapScrollY()) / MAP_SCALE;
    // The map's scroll is kept in whole pixels.
    const bool onPlayer = std::abs(mapScrollY() - _playerFramedAt) < 1;
    MAP_SCALE = mapScaleForWindow();
    _mapContainer->setScale(MAP_SCALE);
    setScale(Platform::current().mapScale());
    setX((AppBase::ScreenWidth - MAP_WIDTH * scaleX() * MAP_SCALE) / 2);
    MapArt::Magnification = std::max(1.0, scaleX() * MAP_SCALE);
    _courseSign->setMapScale(MAP_SCALE);
    setY(y());
    if (!_currentMap) return;
    fitMapSides();
    _mapHeight = toInt(_currentMap->getHeight() - MAP_TOP_GUTTER_HEIGHT - MAP_BOTTOM_GUTTER_HEIGHT / MAP_SCALE);
    initializeScroll();
    _mapContainer->setX(0);
    setMapScrollY(std::clamp(VIEWPORT_HEIGHT / 2.0 / scaleY() - middle * MAP_SCALE, -scrollRange(), 0.0));
    _courseSign->update(*_currentMap);
    if (onPlayer) centerMapToPlayer(false);
    onScrollUpdate();
}

void NewMapManager::fitMapSides() {
    // The visible band begins left of the virtual screen on a screen wider than 4:3.
    if (_currentMap) _currentMap->showSides((x() - AppBase::VisibleOffset) / (scaleX() * MAP_SCALE));
}

NewMapManager::~NewMapManager() = default;

Ref<NewMapManager> NewMapManager::instance() {
    return immortal<State>().instance;
}

void NewMapManager::onAddedToStage() {
    _mapChanging = true;
    if (!_currentMap) {
        const auto hole = furthestHole();
        addMapForCourse(hole->courseID());
        _currentMap->getMapHole(hole->id())->setPlayerAtHole(true);
    }
    initializeScroll();
    _mapChanging = false;
}

void NewMapManager::setY(double y) {
    GlimElementContainer::setY(y);
    const double top = std::min(0.0, y);
    const double height = std::min(AppBase::ScreenHeight * scaleY(), AppBase::ScreenHeight - top);
    _scrollContainer->setScissorRect(Rect{0, top, static_cast<double>(AppBase::VisibleWidth), height});
}

// ---- Showing

Ref<NewMapManager> NewMapManager::show(const Callback<>& onShow) {
    const auto self = instance() ? instance() : make<NewMapManager>();
    self->showMap(onShow);
    const auto course = MapCourses::getCourseByID(GameSettings::DefaultBackground);
    if (GameSettings::DefaultBackground >= 1 && course && !course->background().empty()) {
        Background::setGameBackground(course->background());
    }
    self->showCourseSign();
    return self;
}

bool NewMapManager::mapShowing() {
    return instance() && instance()->_isShowing;
}

void NewMapManager::showMap(const Callback<>& onShow) {
    if (_isShowing) return;
    IntroAnimation::CloseAnimation();
    CollectionScreens::port().callAfterCollectingDone({});

    const auto& layer = GlimStage::current()->getLayerBase();
    if (parent() != layer.get()) layer->addChild(this);
    const int background = layer->getChildIndex(Background::Singleton);
    layer->setChildIndex(this, layer->getChildIndex(this) < background ? background : background + 1);
    _scrollContainer->setVisible(true);
    enableMapScroll(true);
    setVisible(true);

    if (_isZoomedIn) {
        zoomMapOut(onShow);
    } else {
        centerMapToHighestHole(false);
        scrollMapIn({this, [this, onShow = onShow.retained()] {
                         onShow();
                         onVisible();
                     }});
    }
    completeShow();
    unlockMap();
    onEnterMap();
}

void NewMapManager::completeShow() {
    TopBar& bar = TopBar::port();
    bar.setCurrentHUDState(_hudState);
    // A dialog that opened while the map came back keeps the bar in its own form, as it would had it opened after;
    // a prize's flight there waits for its own state to be shown.
    for (const auto& dialog : DialogBase::openDialogs()) {
        if (const Ref<HUDState> state = dialog->getHUDState(); state && dialog->showing())
            bar.setCurrentHUDState(state);
    }
    bar.setFooterShown(true);
    bar.updateNotificationStrip();
    if (Background::Singleton) Background::Singleton->darken();
    bar.updateLocate();
    _mapAnimationManager->onShow();
    _isShowing = true;
}

void NewMapManager::scrollMapIn(const Callback<>& onDone) {
    stopFade();
    setY(0);
    const auto faded = [this, onDone] {
        _showHideEaser = {};
        BlurOverlays::markSettled(this);
        onDone();
    };
    _showHideEaser = GenericEaser::ease(this, FADE_IN_TIME, GenericEaser::DEACCEL, {this, faded});
    _showHideEaser->addProp("alpha", 0, 1);
    BlurOverlays::markArriving(this);
}

void NewMapManager::stopFade() {
    if (const auto fade = std::exchange(_showHideEaser, {})) fade->stop();
    BlurOverlays::markSettled(this);
}

void NewMapManager::onVisible() {
    // What the map's showing opened may have hidden the sign for good.
    if (!_summaryShowing) showCourseSign();
}

void NewMapManager::showDialogs(const Callback<>& onDialogsShown) {
    _hudState->updateHUD();
    if (_isShowing && !HoleScreens::port().dialogHoleID()) MapDialogManager::showMapDialogs(onDialogsShown);
}

// ---- Closing

void NewMapManager::close(bool zoom, const Callback<>& onReallyClosed) {
    if (const auto self = instance()) {
        self->closeMap(zoom, onReallyClosed);
        self->onLeaveMap();
    } else {
        onReallyClosed();
    }
    DialogBase::closeCurrent();
}

void NewMapManager::closeMap(bool zoom, const Callback<>& onReallyClosed) {
    cancelNextHole();
    _nextCourseTimer->stopTimer();
    _previousCourseTimer->stopTimer();
    Background::setVisibility(true);
    if (Background::Singleton) Background::Singleton->undarken();
    // The hole dialog that started a hole cleared the summary as it closed; a pin tapped while the map zooms away
    // would open a hole dialog over the table. Showing the map frees the pins again.
    lockMap();
    // The footer goes with the map, however the hole was entered: a hole summary hid it already, a hole dialog that a
    // link opened straight over the map did not.
    TitleScreen::hideFooter();
    if (zoom) {
        zoomMapIn({this, [this, onReallyClosed = onReallyClosed.retained()] { finishClose(onReallyClosed); }});
    } else {
        stopFade();
        finishClose(onReallyClosed);
        setVisible(false);
    }
    TopBar::port().releaseHUDState(_hudState);
}

void NewMapManager::zoomMapIn(const Callback<>& onDone) {
    if (std::exchange(_isZoomedIn, true)) return onDone();
    const auto hole = MapCourses::getHighestReleasedHoleBefore(std::max(1, _holeidPlayer));
    _restoreScale = _scrollContainer->scaleX();
    _restorePosition = _scrollContainer->position();
    const int shiftX = std::clamp(toInt((hole->x - 200) * ZOOM * MAP_SCALE), 0, toInt(MAP_WIDTH * MAP_SCALE));
    const int toMiddle = toInt(AppBase::ScreenHeight / 2.0 - (mapScrollY() / MAP_SCALE + hole->y) * ZOOM);
    const int shiftY = toInt(toMiddle + 100 * MAP_SCALE);

    const auto vanish = [this, onDone] {
        setVisible(false);
        onDone();
    };
    const auto fadeAway = [this, vanish] {
        GenericEaser::ease(_scrollContainer, ZOOM_FADE_TIME, GenericEaser::ACCEL, {this, vanish})
            ->addProp("alpha", _scrollContainer->alpha(), 0);
    };
    GenericEaser::ease(_scrollContainer, ZOOM_TIME)->addProp("alpha", 1, ZOOMED_ALPHA);
    GenericEaser::ease(_scrollContainer, ZOOM_TIME, GenericEaser::DEACCEL, {this, fadeAway})
        ->addProp("scaleX", _restoreScale, _restoreScale * ZOOM)
        ->addProp("scaleY", _restoreScale, _restoreScale * ZOOM)
        ->addProp("x", _restorePosition.x, _restorePosition.x - shiftX)
        ->addProp("y", _restorePosition.y, _restorePosition.y + shiftY);
}

void NewMapManager::zoomMapOut(const Callback<>& onDone) {
    _isZoomedIn = false;
    GenericEaser::ease(_scrollContainer, ZOOM_FADE_TIME)->addProp("alpha", 0, 1);
    GenericEaser::ease(_scrollContainer, ZOOM_TIME, GenericEaser::DEACCEL, onDone)
        ->addProp("scaleX", _scrollContainer->scaleX(), _restoreScale)
        ->addProp("scaleY", _scrollContainer->scaleY(), _restoreScale)
        ->addProp("x", _scrollContainer->x(), _restorePosition.x)
        ->addProp("y", _scrollContainer->y(), _restorePosition.y);
}

void NewMapManager::finishClose(const Callback<>& onReallyClosed) {
    onLeaveMap();
    removeFromParent();
    // The sign rises anew where the map shows next: left standing, it would come back at its old place and sink there.
    hideCourseSign();
    _summaryShowing = false;
    _isShowing = false;
    TouchScroll::clearTouchScroll(_mapContainer);
    if (onReallyClosed) TimeMan::callAfterNextFrame(onReallyClosed);
}

// ---- Refreshing

void NewMapManager::update(bool resetPlayer) {
    const auto self = instance();
    if (!self) return;
    if (resetPlayer) {
        self->resetToLowestIncompleteHole();
    } else {
        self->updateMap();
        if (self->_holeidPlayer == 0 || !PlayerItems::isHoleUnlockedByProgress(self->_holeidPlayer)) {
            const bool gated = PlayerItems::isHoleLocked(furthestHole().get());
            self->setPlayerAtHole(PlayerItems::getLowestIncompleteHole() - (gated ? 1 : 0));
        }
    }
    TopBar::port().updateLocate();
    TopBar::port().updateTournament();
}

void NewMapManager::resetToLowestIncompleteHole() {
    const auto hole = furthestHole();
    dropMap();
    updatePlayerAvatar();
    // Or the new map would light up the former hole's pin as well.
    _holeidPlayer = hole->id();
    addMapForCourse(hole->courseID());
    TouchScroll::StopAutoScroll(_mapContainer);
    setPlayerAtHole(hole->id(), true, false, false);
}

void NewMapManager::updateMap() {
    updatePlayerAvatar();
    if (!_currentMap) return;
    _currentMap->update();
    _courseSign->update(*_currentMap);
}

void NewMapManager::updatePlayerAvatar() {
    _playerAvatar->updatePic();
}

void NewMapManager::updateMapHole(int holeId) {
    const auto self = instance();
    if (!self || !self->_currentMap) return;
    if (const auto pin = self->_currentMap->getMapHole(holeId)) pin->updateHole();
}

void NewMapManager::setMapRefresh(bool show, bool update) {
    if (std::exchange(_showMapRefresh, show) != show && update) updateMap();
}

void NewMapManager::lockMap() {
    if (_currentMap) _currentMap->lockAllHoles();
}

void NewMapManager::unlockMap() {
    if (_currentMap) _currentMap->unlockAllHoles();
}

void NewMapManager::onEnterMap() {
    if (!_currentMap) return;
    const std::string& mapType = _currentMap->course()->mapType();
    if (!_mapAnimationManager->isLoadedForCourse(mapType, _currentCourseId)) {
        if (_mapAnimationManager->isLoaded()) _mapAnimationManager->unloadMap();
        if (!mapType.empty() && _currentMap->getCourseLockStatus() == Map::COURSE_UNLOCKED) {
            _mapAnimationManager->loadMap(mapType, _currentCourseId);
        }
    }
    _mapAnimationManager->onShow();
}

void NewMapManager::onLeaveMap() {
    _mapAnimationManager->unloadMap();
}

void NewMapManager::showCourseSign(bool silent) {
    _courseSign->flyIn(silent);
}

void NewMapManager::hideCourseSign() {
    _courseSign->hide();
}

void NewMapManager::playEarnedStarAnimations(int startingStar, int numStarsEarned, const Callback<>& onDone) {
    const auto pin = _currentMap ? _currentMap->getMapHole(_holeidPlayer) : Ref<MapHole>();
    pin ? pin->playEarnedStarAnimations(startingStar, numStarsEarned, onDone) : onDone();
}

void NewMapManager::playHoleUnlockAnimation(const Callback<>& onDone) {
    const auto pin = _currentMap ? _currentMap->getMapHole(_holeidPlayer) : Ref<MapHole>();
    pin ? pin->playHoleUnlockAnimation(onDone) : onDone();
}

// ---- The course picker's introduction

bool NewMapManager::canShowCoursePickerTutorial() {
    return !Settings::hasSeen(Settings::TUTORIAL_COURSE_PICKER) &&
           PlayerItems::getCurrentHoleID() > MapCourses::MAP_HOLES_PER_COURSE;
}

bool NewMapManager::showCoursePickerTutorial(const Callback<>& onClose) {
    if (!canShowCoursePickerTutorial()) return false;
    Settings::setSeen(Settings::TUTORIAL_COURSE_PICKER);
    LocalStorage::update();
    MapDialogManager::queueCourseMenuFeature([onClose = onClose.retained()] {
        onClose();
        TopBar::port().signalCourseMenuAvailable();
    });
    ClientNotifications::onFeatureUnlock("course_menu");
    return true;
}

// ---- For the developer console

void NewMapManager::debugUnlockAllHoles() {
    if (!instance()) return;
    PlayerItems::unlockCourse(DEBUG_UNLOCKED_COURSE);
    Map::UnlockAll = !Map::UnlockAll;
    instance()->openEveryPin();
}

void NewMapManager::debugUnlockCourse(int courseId) {
    if (!instance()) return;
    PlayerItems::unlockCourse(courseId);
    PlayerItems::updateCurrentHoleID();
    instance()->openEveryPin();
}

void NewMapManager::openEveryPin() {
    if (!_currentMap) return;
    for (const auto& pin : _currentMap->getHoles()) pin->unlockHole();
    update(false);
    onEnterMap();
}
