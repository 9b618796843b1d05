// One course on the world map: its picture and its pins, with the creatures' layers between them.
#include "pelmo/map/Map.h"

#include "base/Numbers.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/courses/MapDescriptor.h"
#include "pelmo/model/player/Progress.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DIMMED = 0.5;
// The pictures of the maps are baked at this many pixels to a unit of the map.
constexpr double BAKED_DENSITY = 2;

} // namespace

Map::Map(Ref<CourseDescriptor> course, const MapLayers& layers)
    : _course(std::move(course)) {
    addChild(layers.underwater);
    addChild(layers.bottom);
    if (_course->refreshable()) addRefreshTarget();
    addChild(layers.middle);
    addPins();
    addChild(layers.top);
    update();
}

void Map::addRefreshTarget() {
    const auto target = addChild(make<GlimTarget>(_course->mapWidth(), _course->mapHeight()));
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN, {this, &Map::onRefreshDown}));
    keep(target->addEventListener(MouseEvent::MOUSE_UP, {this, &Map::onRefreshUp}));
}

void Map::addPins() {
    const auto midground = addChild(make<GlimElementContainer>());
    auto holes = _course->holes();
    std::ranges::stable_sort(holes, {}, [](const auto& hole) { return hole->y; });
    for (const auto& hole : holes) _holes.push_back(midground->addChild(make<MapHole>(hole)));
}

void Map::buildHighResMap() {
    if (_mapBackground || !_course->hasMap()) return;
    // Drawn with as many pixels across as the stage has, from the map's own width up to all that the file holds.
    const double width = _course->mapWidth();
    const double pixels = std::clamp(_course->mapBackgroundSize().x, width, width * BAKED_DENSITY);
    const double pixelsToUnit = GlimUtils::ScreenPixelDensity * width * BAKED_DENSITY / pixels;
    const auto picture = GlimUtils::anythingToTexture(GameAssets::assetFilenameToURL(_course->mapBackground()),
                                                      {.width = toInt(width * BAKED_DENSITY),
                                                       .height = toInt(getHeight() * BAKED_DENSITY),
                                                       .transparent = false,
                                                       .pixelDensity = pixelsToUnit});
    _mapBackground = addChildAt(make<GlimImage>(picture), 0);
    _mapBackground->setScale(width / picture->width());
    update();
}

void Map::showSides(double across) {
    if (across <= 0) return dropSides();
    const auto& art = MapDescriptor::sidePictureFor(across);
    const int width = art.width;
    if (!_mapBackground || _sidesWidth == width || _course->mapSides(width).empty()) return;
    dropSides();
    _sidesWidth = width;
    // Drawn from the file's own pixels, or fewer on a screen of lower density: then a whole number of them to each
    // side, as a part of a pixel left empty would darken the column that meets the map.
    const int side = toInt(width * art.density);
    const int height = toInt(getHeight() * art.density);
    const double density = GlimUtils::ScreenPixelDensity;
    const double kept = density < 1 ? std::max(1.0, std::floor(side * density)) / side : 1;
    const auto atlas = GlimUtils::anythingToTextureAtlas(
        GameAssets::assetFilenameToURL(_course->mapSides(width)),
        {.width = 2 * side, .height = height, .transparent = false, .pixelDensity = density / kept});
    // The right side comes first, so that the columns that meet the map are the texture's outer ones.
    const auto right =
        _mapSides.emplace_back(addChildAt(make<GlimImage>(atlas->addTexture("right", 0, 0, side, height)), 1));
    const auto left =
        _mapSides.emplace_back(addChildAt(make<GlimImage>(atlas->addTexture("left", side, 0, side, height)), 1));
    for (const auto& each : _mapSides) {
        // The texture has fewer pixels than the file where the screen shows fewer.
        each->setScale(width / each->texture()->width());
        GlimUtils::setObjectColor(each, _brightness, _brightness, _brightness);
    }
    right->setX(_course->mapWidth());
    left->setX(-width);
}

void Map::dropSides() {
    _sidesWidth = 0;
    const auto sides = std::exchange(_mapSides, {});
    // Both sides share one texture.
    if (!sides.empty()) sides.front()->texture()->atlas()->dispose();
    for (const auto& side : sides) removeChild(side);
}

void Map::update() {
    if (!visible()) return;
    for (const auto& pin : _holes) pin->setEnabled(pin->shouldEnable());
    updateFriends();
    dimMapBackground(getCourseLockStatus() != COURSE_UNLOCKED);
}

void Map::updateFriends() {
    for (const auto& pin : _holes) pin->updateFriends();
}

void Map::dimMapBackground(bool dim) {
    const double brightness = _brightness = dim ? DIMMED : 1;
    if (_mapBackground) GlimUtils::setObjectColor(_mapBackground, brightness, brightness, brightness);
    for (const auto& side : _mapSides) GlimUtils::setObjectColor(side, brightness, brightness, brightness);
}

void Map::lockAllHoles() {
    for (const auto& pin : _holes) pin->lockHoleUI();
}

void Map::unlockAllHoles() {
    for (const auto& pin : _holes) pin->unlockHoleUI();
}

void Map::cleanup() {
    dropSides();
    if (_mapBackground) GlimUtils::disposeAtlases(removeChild(std::exchange(_mapBackground, {})));
    for (const auto& pin : std::exchange(_holes, {})) pin->cleanup();
}

int Map::getCourseLockStatus() const {
    const auto first = _course->getHoleByIndex(0);
    if (!first) return COURSE_LOCKED;
    if (!PlayerItems::isHoleLocked(first.get())) {
        return PlayerItems::isHoleUnlockedByProgress(first->id()) ? COURSE_UNLOCKED : COURSE_LOCKED;
    }
    const auto highest = MapCourses::getHoleByID(PlayerItems::getHighestHoleCompleted());
    if (!highest || highest->courseID() != _course->id() - 1) return COURSE_LOCKED;
    return first->unlockStars() - PlayerItems::getTotalStars();
}

int Map::getHeight() const {
    return _course->mapHeight();
}

bool Map::containsHole(int holeId) const {
    return static_cast<bool>(_course->getHole(holeId));
}

Ref<MapHole> Map::getMapHole(int holeId) const {
    const auto found = std::ranges::find(_holes, holeId, [](const auto& pin) { return pin->id(); });
    return found == _holes.end() ? Ref<MapHole>() : *found;
}

void Map::onRefreshDown(const MouseEvent& event) {
    _refreshDownPos = event.position;
}

void Map::onRefreshUp(const MouseEvent& event) {
    const auto press = std::exchange(_refreshDownPos, std::nullopt);
    if (press && std::hypot(event.stageX() - press->x, event.stageY() - press->y) < MapArt::DRAG_DISTANCE) {
        AppFlows::port().forceLoadContent();
    }
}
