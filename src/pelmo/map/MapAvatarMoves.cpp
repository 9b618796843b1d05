// How the world map places the avatar, moves it from hole to hole and keeps it in view.
#include "base/Log.h"
#include "base/Numbers.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/PlayerAvatar.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "zeph/TimeMan.h"

namespace {

// Between the avatar's leaving and the next course's map.
constexpr double COURSE_GAP_TIME = 0.15;

} // namespace

void NewMapManager::setPlayerAtHole(int holeId, bool updateMapPosition, bool forcePosition, bool animateScroll) {
    auto hole = MapCourses::getHighestReleasedHoleBefore(holeId);
    if (!hole) hole = MapCourses::getHoleByID(1);
    if (_currentMap) {
        if (_playerAvatar->parent() != _mapContainer.get()) _mapContainer->addChild(_playerAvatar);
        const Point offset = MapHole::getPlayerAvatarPosition();
        _playerAvatar->setPosition(_currentMap->x() + hole->x + offset.x + _playerAvatar->offsetX(),
                                   _currentMap->y() + hole->y + offset.y + _playerAvatar->offsetY());
        // Lit first, so that the scroll frames the pin as the player's.
        const auto pin = _currentMap->getMapHole(hole->id());
        if (pin && (hole->id() != _holeidPlayer || forcePosition)) {
            _holeidPlayer = hole->id();
            pin->setPlayerAtHole(true);
        }
        if (updateMapPosition) doMapScroll(hole->y, animateScroll, {}, pin.get());
    }
    TopBar::port().updateLocate();
}

void NewMapManager::portPlayerToHole(int holeId, const Callback<>& onDone) {
    if (holeId == _holeidPlayer) return onDone();
    if (!MapCourses::getHoleByID(holeId)) holeId = MapCourses::MaxHoleID;
    const int courseId = MapCourses::getHoleByID(holeId)->courseID();
    _playerAvatar->startMove({this, [this, holeId, courseId, onDone = onDone.retained()] {
                                  onPlayerAvatarStartMoveComplete(holeId, courseId, onDone);
                              }});
    // There is none while another course is shown.
    if (const auto pin = _currentMap ? _currentMap->getMapHole(_holeidPlayer) : Ref<MapHole>()) {
        pin->setPlayerAtHole(false);
    }
}

void NewMapManager::onPlayerAvatarStartMoveComplete(int holeId, int courseId, const Callback<>& onDone) {
    if (courseId == _currentCourseId) return completePlayerAvatarMovement(holeId, onDone);
    const auto showCourse = [this, holeId, courseId, onDone] {
        // First, or the new map would light up the pin that was left, should it have that one too.
        _holeidPlayer = holeId;
        addMapForCourse(courseId);
        if (std::exchange(_dimMapOnChange, false)) _currentMap->dimMapBackground(true);
        _playerAvatar->setScale(0);
        scrollMapIn({this, [this, holeId, onDone] { completePlayerAvatarMovement(holeId, onDone); }});
    };
    TimeMan::callAfter({this, showCourse}, COURSE_GAP_TIME);
    setPlayerAtHole(holeId);
}

void NewMapManager::completePlayerAvatarMovement(int holeId, const Callback<>& onDone) {
    _playerAvatar->endMove(onDone);
    setPlayerAtHole(holeId, true, true);
}

void NewMapManager::centerMapOnHole(int holeId, const Callback<>& onDone, bool movePlayer) {
    if (!_currentMap) return;
    const auto hole = MapCourses::getHoleByID(holeId);
    if (!hole) return Log::debug("error - NewMapManager::centerMapOnHole() invalid hole " + std::to_string(holeId));
    if (hole->courseID() != _currentCourseId) goToCourse(hole->courseID());
    if (movePlayer) setPlayerAtHole(holeId, false);
    centerMapOn(hole->y, true, onDone, _currentMap->getMapHole(holeId).get());
}

void NewMapManager::centerMapToHighestHole(bool animate, const Callback<>& onDone) {
    _holeidPlayer = PlayerItems::getLowestIncompleteHole();
    centerMapToPlayer(animate, onDone);
}

void NewMapManager::centerMapToPlayer(bool animate, const Callback<>& onDone) {
    if (!_currentMap) return onDone();
    const auto hole = MapCourses::getHighestReleasedHoleBefore(_holeidPlayer);
    if (hole && hole->courseID() != _currentCourseId) goToCourse(hole->courseID());
    centerMapOn(_playerAvatar->y(), animate, onDone, hole ? _currentMap->getMapHole(hole->id()).get() : nullptr);
}

void NewMapManager::centerMapOn(double mapY, bool animate, const Callback<>& onDone, const MapHole* pin) {
    // A change of course that set the flag clears it itself, perhaps before this scroll ends.
    const bool wasChanging = std::exchange(_mapChanging, true);
    doMapScroll(mapY, animate,
                {this,
                 [this, wasChanging, animate, onDone = onDone.retained()] {
                     if (!wasChanging) endMapChange();
                     // Brought there as the player sees it, the map shows the course sign as a scroll by hand to
                     // the same place does.
                     if (!wasChanging && animate) onScrollUpdate();
                     onDone();
                 }},
                pin);
}

bool NewMapManager::isPlayerVisible() const {
    if (!_currentMap) return false;
    const auto hole = MapCourses::getHighestReleasedHoleBefore(_holeidPlayer);
    if (!hole || hole->courseID() != _currentCourseId) return false;
    const double top = -mapScrollY() / MAP_SCALE;
    const int avatar = toInt(_currentMap->y() + _playerAvatar->y());
    const double range = (VIEWPORT_HEIGHT - TopBar::port().footerHeight() + _playerAvatar->getHeight()) / MAP_SCALE;
    return avatar > top && avatar - top < range;
}
