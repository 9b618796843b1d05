// The board that rises from the footer and names the course, or the stars that it still needs.
#include "pelmo/map/CourseSign.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapDescriptor.h"
#include "pelmo/native/EventUtils.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <limits>

namespace {

// Risen, it stands with its posts and lower rim behind the footer and its name board above it, in the footer's units
// and at the sign's own scale, however the map is widened.
constexpr double SUNK_Y = -40;
constexpr double HIDDEN_Y = 100;
constexpr double MOVE_TIME = 0.5;
constexpr double STARS_NEEDED_DROP = 8;
// A sign placed beyond this keeps its distance to the screen's right edge.
constexpr double RIGHT_ANCHOR_X = 500;
// The places that it tries along the footer lie this far apart.
constexpr double SCAN_STEP = 8;

} // namespace

CourseSign::CourseSign(double mapScale)
    : _mapScale(mapScale) {
    setName("courseSign");
    _signImage = addChild(make<GlimImage>(
        MapArt::textureOf(clips::Library::create("link_mapSign", 1), {"inst_courseName", "inst_courseNum"})));

    const auto open = clips::Library::create("link_mapSign", 1);
    _courseName = addChild(GlimTextRendered::fromTextField(open->field("inst_courseName")));
    _courseNum = addChild(GlimTextRendered::fromTextField(open->field("inst_courseNum")));

    const auto gated = clips::Library::create("link_mapSign", 2);
    _starsNeeded = addChild(GlimTextRendered::fromTextField(gated->field("inst_starsNeeded")));
    _starsNeeded->setY(_starsNeeded->y() + STARS_NEEDED_DROP);
    _starImage = addImage(MapArt::textureOf(clips::Library::create("link_starFull_thinBorder")));
    GlimUtils::copyTransformsFromDisplayObject(gated->part("inst_star"), _starImage, true, false);

    hide();
    keep(addEventListener(MouseEvent::CLICK, {this, &CourseSign::onClick}));
}

void CourseSign::update(const Map& map) {
    const CourseDescriptor& course = *map.course();
    // The place that spared another course's pins means nothing on this one.
    if (std::exchange(_courseId, course.id()) != course.id()) {
        _chosenLeft.reset();
        _nextLeft.reset();
    }
    const Point place = MapDescriptor::getCourseMenuBannerLocationForType(course.mapType());
    _signScale = MapDescriptor::getCourseMenuBannerScaleForType(course.mapType());
    const double width = _signImage->pictureSize().x * _signScale.x;
    setScale(_signScale.x, _signScale.y);
    setOffsetX(width / 2);
    const int rightMargin = toInt(AppBase::ScreenWidth - (width + place.x));
    _filedLeft = place.x > RIGHT_ANCHOR_X ? AppBase::VisibleWidth - width - rightMargin : place.x * _mapScale;
    setX(_chosenLeft.value_or(placedLeft()) + offsetX());

    const int starsNeeded = map.getCourseLockStatus();
    const bool gated = starsNeeded > 0;
    _courseName->setText(gated ? "" : course.name());
    _courseNum->setText(gated ? "" : L("COURSE", {{"id", course.id()}}));
    _starsNeeded->setText(gated ? LocalizedStrings::toUpperCase(L("STARS_NEEDED", {{"stars", starsNeeded}})) : "");
    _starImage->setVisible(gated);
}

void CourseSign::flyIn(bool silent) {
    if (_move) return;
    if (_hidden) {
        // The rows of icons may have changed since the map was read.
        setX(std::exchange(_nextLeft, {}).value_or(_chosenLeft.value_or(placedLeft())) + offsetX());
    }
    _silent = silent;
    _flyOutQueued = false;
    // A sign that stands already stays its whole time again, and then sinks.
    if (!std::exchange(_hidden, false)) return TimeMan::callAfter({this, &CourseSign::flyOut}, AUTO_HIDE_TIME);
    TimeMan::cancelCall({this, &CourseSign::flyOut});
    if (!silent) SoundEffects::play(SoundEffects::MapAppear);
    setVisible(true);
    const auto risen = [this] {
        _move = {};
        TimeMan::callAfter({this, &CourseSign::flyOut}, AUTO_HIDE_TIME);
    };
    _move = GenericEaser::ease(this, MOVE_TIME, GenericEaser::BOUNCE, {this, risen})->addProp("y", y(), risenY());
}

void CourseSign::flyOut() {
    if (_move) return;
    TimeMan::cancelCall({this, &CourseSign::flyOut});
    if (std::exchange(_hidden, true)) return;
    if (!_silent) SoundEffects::play(SoundEffects::MapAppear);
    const auto sunk = [this] {
        _move = {};
        _flyOutQueued = false;
        setScale(_signScale.x, _signScale.y);
        setVisible(false);
        if (std::exchange(_riseAgain, false)) flyIn(_silent);
    };
    _move = GenericEaser::ease(this, MOVE_TIME, GenericEaser::BACKIN, {this, sunk})->addProp("y", y(), HIDDEN_Y);
}

void CourseSign::hide() {
    _riseAgain = false;
    TimeMan::cancelCall({this, &CourseSign::flyOut});
    // Left running, a rise would bring back a sign that counts as hidden, and nothing would sink it.
    if (const auto move = std::exchange(_move, {})) move->terminate();
    _hidden = true;
    setY(HIDDEN_Y);
    setVisible(false);
}

void CourseSign::makeWay() {
    if (_move) return hide();
    flyOut();
}

void CourseSign::onScrollUpdate(double percentScrolled) {
    if (_flyOutQueued) return;
    if (!_hidden && percentScrolled < SHOW_HIDE_THRESHHOLD) {
        _flyOutQueued = true;
        flyOut();
    } else if (_hidden && percentScrolled > SHOW_HIDE_THRESHHOLD) {
        _flyOutQueued = true;
        flyIn();
    }
}

Rect CourseSign::risenBounds() const {
    return boardAt(x() - offsetX());
}

Rect CourseSign::boardAt(double left) const {
    // Its pivot lies in its own units, so a sign drawn smaller than its art stands right of its left edge.
    const Rect board = _signImage->texture()->getBounds(_signImage->getLocalTransform());
    return {left + offsetX() + (board.x - offsetX()) * _signScale.x, risenY() + board.y * _signScale.y,
            board.width * _signScale.x, board.height * _signScale.y};
}

double CourseSign::risenY() const {
    return SUNK_Y * _signScale.y;
}

double CourseSign::placedLeft() const {
    const Rect board = boardAt(0);
    const auto room = TopBar::port().roomInFooter();
    if (!room || room->second - room->first < board.width) return _filedLeft;
    return std::round((room->first + room->second - board.width) / 2 - board.x);
}

namespace {

bool overlaps(const Rect& board, const Rect& shape) {
    return board.x < shape.right() && shape.x < board.right() && board.y < shape.bottom() && shape.y < board.bottom();
}

// How much of the shapes the board would hide.
double hiddenBy(const Rect& board, const std::vector<Rect>& shapes) {
    double area = 0;
    for (const Rect& shape : shapes) {
        if (overlaps(board, shape)) {
            const Rect part = board.intersection(shape);
            area += part.width * part.height;
        }
    }
    return area;
}

} // namespace

CourseSign::Place CourseSign::findPlace(const Rect& box, const std::vector<Rect>& others) const {
    const auto covers = [&](double left, const Rect& shape) { return overlaps(boardAt(left), shape); };
    const auto clear = [&](double left) { return !covers(left, box) && hiddenBy(boardAt(left), others) == 0; };
    // Where it was placed, or else the same distance from the other side; or else the place nearest to where it was
    // placed, between the screen's sides, that hides no pin. Where every place would hide one, it takes the place clear
    // of the box that hides least of the others, or else where it was placed.
    const double placed = placedLeft();
    const double mirrored = mirroredLeft();
    if (clear(placed)) return {placed, true};
    if (clear(mirrored)) return {mirrored, true};
    const double first = -boardAt(0).x;
    const double last = AppBase::VisibleWidth - boardAt(0).right();
    double least = placed;
    double leastHidden = std::numeric_limits<double>::infinity();
    for (double step = 0; step <= std::max(placed - first, last - placed); step += SCAN_STEP) {
        for (const double side : {placed - step, placed + step}) {
            if (side < first || side > last || covers(side, box)) continue;
            const double area = hiddenBy(boardAt(side), others);
            if (area == 0) return {side, true};
            if (area < leastHidden) {
                least = side;
                leastHidden = area;
            }
        }
    }
    if (leastHidden < std::numeric_limits<double>::infinity()) return {least, false};
    return {covers(placed, box) && !covers(mirrored, box) ? mirrored : placed, false};
}

bool CourseSign::hasClearPlace(const Rect& box, const std::vector<Rect>& others) const {
    return findPlace(box, others).clear;
}

void CourseSign::keepClearOf(const Rect& box, const std::vector<Rect>& others) {
    const Place place = findPlace(box, others);
    const double left = place.left;
    if (!_hidden) {
        // One that stands where it hides a pin sinks, where another place hides none, and rises again there.
        const Rect standing = boardAt(x() - offsetX());
        const bool overBox = overlaps(standing, box);
        if (overBox || (place.clear && hiddenBy(standing, others) > 0)) {
            makeWay();
            _chosenLeft = left;
            _nextLeft = left;
            if (_move) {
                _riseAgain = true;
            } else if (!overBox) {
                flyIn(_silent);
            }
        }
        return;
    }
    _chosenLeft = left;
    setX(left + offsetX());
}

// The same distance from the other edge.
double CourseSign::mirroredLeft() const {
    return AppBase::VisibleWidth - placedLeft() - risenBounds().width;
}

void CourseSign::onClick() {
    if (CourseDialogs::isOpen()) return;
    EventUtils::customEvent("course_menu", 0, "1", "UI", "open", "course_menu_cc");
    setInteractive(false);
    const auto openPicker = [this] {
        CourseDialogs::showPicker();
        setInteractive(true);
    };
    GenericEaser::scaleBounce(this, 1.1, 0.4, {this, openPicker});
}
