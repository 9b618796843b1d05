// The board that rises from the footer and names the course, or the stars that it still needs.
#include "pelmo/map/CourseSign.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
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

#include <algorithm>
#include <cmath>

namespace {

constexpr double HIDDEN_Y = 100;
constexpr double MOVE_TIME = 0.5;
constexpr double SLIDE_TIME = 0.25;
constexpr double STARS_NEEDED_DROP = 8;
// A sign placed beyond this keeps its distance to the screen's right edge.
constexpr double RIGHT_ANCHOR_X = 500;
// The places that it tries along the footer lie this far apart.
constexpr double SCAN_STEP = 8;
// The foot of its name board below its origin, in the art's units, above which the icons beside the rows stand clear;
// its rim's shadow and its posts go on down.
constexpr double BOARD_FOOT = 56;
// How much of its posts shows between the foot of its board, rim and shadow included, and the footer's top edge.
constexpr double POSTS_SHOWN = 8;
// Heights nearer than this are one.
constexpr double HEIGHT_TOLERANCE = 0.5;

} // namespace

CourseSign::CourseSign(double mapScale)
    : _mapScale(mapScale) {
    setName("courseSign");
    _signImage = addChild(make<GlimImage>(
        MapArt::textureOf(clips::Library::create("link_mapSign", 1), {"inst_courseName", "inst_courseNum"})));

    const auto open = clips::Library::create("link_mapSign", 1);
    _boardFoot = open->part("inst_board")->getBounds(*open).bottom();
    _courseName = addChild(GlimTextRendered::fromTextField(open->field("inst_courseName")));
    _courseNum = addChild(GlimTextRendered::fromTextField(open->field("inst_courseNum")));

    const auto gated = clips::Library::create("link_mapSign", 2);
    _starsNeeded = addChild(GlimTextRendered::fromTextField(gated->field("inst_starsNeeded")));
    _starsNeeded->setY(_starsNeeded->y() + STARS_NEEDED_DROP);
    _starImage = addImage(MapArt::textureOf(clips::Library::create("link_starFull_thinBorder")));
    GlimUtils::copyTransformsFromDisplayObject(gated->part("inst_star"), _starImage, true, false);

    hide();
    keep(addEventListener(MouseEvent::CLICK, {this, &CourseSign::onClick}));
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::FOOTER_ROWS_CHANGED,
                                                    {this, &CourseSign::onRowsChanged}));
}

void CourseSign::update(const Map& map) {
    const CourseDescriptor& course = *map.course();
    // The place that spared another course's pins means nothing on this one.
    if (std::exchange(_courseId, course.id()) != course.id()) {
        _chosenLeft.reset();
        _nextLeft.reset();
        _keptClearOf.reset();
        _keptDown = false;
        _waitsForPlace = false;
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
    _courseNum->setText(gated ? "" : L("COURSE", {{"id", std::to_string(course.id())}}));
    _starsNeeded->setText(gated ? LocalizedStrings::toUpperCase(L("STARS_NEEDED", {{"stars", starsNeeded}})) : "");
    _starImage->setVisible(gated);
}

void CourseSign::flyIn(bool silent) {
    if (_move) return;
    // Asked to rise where no place is clear, it rises once the rows of icons leave it one.
    _waitsForPlace = _keptDown;
    if (_keptDown) return;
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
    _standY = risenYAt(x() - offsetX());
    _move = GenericEaser::ease(this, MOVE_TIME, GenericEaser::BOUNCE, {this, risen})->addProp("y", y(), _standY);
}

void CourseSign::flyOut() {
    if (_move) return;
    _waitsForPlace = false;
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
    _waitsForPlace = false;
    TimeMan::cancelCall({this, &CourseSign::flyOut});
    // Left running, a rise would bring back a sign that counts as hidden, and nothing would sink it.
    if (const auto move = std::exchange(_move, {})) move->terminate();
    _glidingTo.reset();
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
    } else if (_hidden && percentScrolled > SHOW_HIDE_THRESHHOLD && !_keptDown) {
        // Kept down, it does not ask: the request would stay pending, and shut out the scrolling, with no move to end
        // it.
        _flyOutQueued = true;
        flyIn();
    }
}

Rect CourseSign::risenBounds() const {
    return boardAt(x() - offsetX());
}

Rect CourseSign::boardAt(double left) const {
    return boardAt(left, risenYAt(left));
}

Rect CourseSign::boardAt(double left, double y) const {
    Rect board = _signImage->texture()->getBounds(_signImage->getLocalTransform());
    // The star of a course held back stands out over the board's top.
    if (_starImage->visible()) board = board.united(_starImage->texture()->getBounds(_starImage->getLocalTransform()));
    // Its pivot lies in its own units, so a sign drawn smaller than its art stands right of its left edge.
    return {left + offsetX() + (board.x - offsetX()) * _signScale.x, y + board.y * _signScale.y,
            board.width * _signScale.x, board.height * _signScale.y};
}

double CourseSign::standingY() const {
    return -(_boardFoot + POSTS_SHOWN) * _signScale.y;
}

double CourseSign::placedLeft() const {
    const Rect board = boardAt(0, standingY());
    const auto room = TopBar::port().roomInFooter();
    if (!room || room->second - room->first < board.width) return _filedLeft;
    return std::round((room->first + room->second - board.width) / 2 - board.x);
}

namespace {

// What it keeps clear of, it keeps this far from, so that a picture drawn on a dense screen's pixels does not touch it.
constexpr double CLEARANCE = 1;

bool overlaps(const Rect& board, const Rect& shape) {
    return !shape.isEmpty() && board.x < shape.right() + CLEARANCE && shape.x - CLEARANCE < board.right() &&
           board.y < shape.bottom() + CLEARANCE && shape.y - CLEARANCE < board.bottom();
}

// Whether the board would hide any of the shapes.
bool hidesAny(const Rect& board, const std::vector<Rect>& shapes) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Rect& shape) { return overlaps(board, shape); });
}

} // namespace

std::pair<double, double> CourseSign::reach(bool betweenRows) const {
    // Its width is the same at every height.
    const Rect board = boardAt(0, 0);
    const auto room = betweenRows ? TopBar::port().roomInFooter() : std::nullopt;
    if (!room) return {-board.x, AppBase::VisibleWidth - board.right()};
    return {std::max(room->first, 0.0) - board.x, std::min(room->second, 1.0 * AppBase::VisibleWidth) - board.right()};
}

double CourseSign::risenYAt(double left) const {
    const double standing = standingY();
    const auto [first, last] = reach(true);
    if (left >= first && left <= last) return standing;
    // Beside the rows its posts go down behind the icons, and its name board stands above every one that it spans.
    const Rect sign = boardAt(left, standing);
    const double foot = standing + BOARD_FOOT * _signScale.y;
    const Rect board = Rect::fromEdges(sign.x, sign.y, sign.right(), foot);
    double lift = 0;
    for (const Rect& icon : TopBar::port().iconsInFooter()) {
        if (overlaps(board, icon)) lift = std::max(lift, foot - icon.y + CLEARANCE);
    }
    return standing - lift;
}

CourseSign::Place CourseSign::findPlace(const Shapes& shapes, bool betweenRowsOnly) const {
    // Where it was placed, or else the same distance from the other side; or else the place nearest to where it was
    // placed that hides no pin: between the rows of icons, or else, where they leave it no such place, anywhere between
    // the screen's sides, raised there above the icons that it spans, which stand in front of its posts.
    const double placed = placedLeft();
    const double mirrored = mirroredLeft();
    for (const bool betweenRows : {true, false}) {
        if (!betweenRows && betweenRowsOnly) break;
        const auto [first, last] = reach(betweenRows);
        const auto clear = [&](double left) {
            const Rect board = boardAt(left);
            return left >= first && left <= last && !overlaps(board, shapes.box) && !hidesAny(board, shapes.others);
        };
        // Beside the map's picture, in the middle of the country that shows between it and the row of icons, at the
        // right and then at the left.
        if (betweenRows && shapes.map) {
            const Rect board = boardAt(0, 0);
            const double right = std::max(shapes.map->second - board.x, first);
            const double left = std::min(shapes.map->first - board.right(), last);
            const double atRight = std::round((right + last) / 2);
            if (right <= last && clear(atRight)) return {atRight, true, true};
            const double atLeft = std::round((first + left) / 2);
            if (first <= left && clear(atLeft)) return {atLeft, true, true};
        }
        if (clear(placed)) return {placed, true, betweenRows};
        if (clear(mirrored)) return {mirrored, true, betweenRows};
        for (double step = SCAN_STEP; step <= std::max(placed - first, last - placed); step += SCAN_STEP) {
            for (const double side : {placed - step, placed + step}) {
                if (clear(side)) return {side, true, betweenRows};
            }
        }
    }
    return {placed, false, false};
}

bool CourseSign::hasClearPlace(const Rect& box, const std::vector<Rect>& others, bool betweenRows) const {
    return findPlace({box, others}, betweenRows).clear;
}

bool CourseSign::hasPlaceBetweenRows() const {
    return findPlace(_keptClearOf.value_or(Shapes{}), true).clear;
}

void CourseSign::keepClearOf(const Rect& box, const std::vector<Rect>& others,
                             std::optional<std::pair<double, double>> map) {
    takePlace(_keptClearOf.emplace(Shapes{box, others, map}));
}

void CourseSign::onRowsChanged() {
    // A sign that the map never framed stands where it was placed, which the rows decide.
    takePlace(_keptClearOf ? *_keptClearOf : _keptClearOf.emplace());
}

void CourseSign::takePlace(const Shapes& shapes) {
    const Place place = findPlace(shapes);
    _keptDown = !place.clear;
    if (_hidden) {
        _chosenLeft = place.left;
        // One that sank, or stayed down, for want of a clear place rises once it has one.
        const bool rise = place.clear && std::exchange(_waitsForPlace, false);
        // A sign on its way down goes on sinking where it is, and rises again there.
        if (_move) {
            _nextLeft = place.left;
            _riseAgain = _riseAgain || rise;
            return;
        }
        // The place that it took while it stood is no longer where it rises.
        _nextLeft.reset();
        setX(place.left + offsetX());
        if (rise) flyIn(_silent);
        return;
    }
    // Where it stands, or is gliding to.
    const double standingLeft = _move && _glidingTo ? *_glidingTo : x() - offsetX();
    // Risen or rising, it stands at the height that its place had as it began to rise; the rows may have changed.
    const auto heightFits = [this](double left) { return std::abs(_standY - risenYAt(left)) < HEIGHT_TOLERANCE; };
    // Still rising, as when the rows fill at launch, it rises on to where it now belongs.
    if (_move && place.clear && place.left != standingLeft) return glideTo(place.left);
    const Rect standing = boardAt(standingLeft, _standY);
    const auto [first, last] = reach(true);
    // Beside the rows it stands only where no place between them is clear.
    const bool overIcons = place.betweenRows && (standingLeft < first || standingLeft > last);
    // Beside the rows, icons that came since it rose may reach over its board.
    const bool hides =
        overlaps(standing, shapes.box) || hidesAny(standing, shapes.others) || overIcons || !heightFits(standingLeft);
    // One that stands clear stays, and rises next time where it now belongs.
    if (!hides) {
        if (place.clear) _nextLeft = place.left;
        return;
    }
    // One that stands where it hides a pin or an icon moves, risen, to where it hides none; where there is no such
    // place, it sinks, and rises again once there is one.
    if (place.clear) return glideTo(place.left);
    _riseAgain = false;
    makeWay();
    _chosenLeft = place.left;
    _waitsForPlace = true;
}

void CourseSign::glideTo(double left) {
    if (_move && _glidingTo == left) return;
    _chosenLeft = left;
    _nextLeft.reset();
    _riseAgain = false;
    _waitsForPlace = false;
    if (const auto move = std::exchange(_move, {})) move->terminate();
    TimeMan::cancelCall({this, &CourseSign::flyOut});
    _standY = risenYAt(left);
    _glidingTo = left;
    const auto there = [this] {
        _move = {};
        _glidingTo.reset();
        TimeMan::callAfter({this, &CourseSign::flyOut}, AUTO_HIDE_TIME);
    };
    _move = GenericEaser::ease(this, SLIDE_TIME, GenericEaser::DEACCEL, {this, there})
                ->addProp("x", x(), left + offsetX())
                ->addProp("y", y(), _standY);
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
