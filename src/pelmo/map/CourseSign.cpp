// The board that rises from the footer and names the course, or the stars that it still needs.
#include "pelmo/map/CourseSign.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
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

#include <limits>

namespace {

constexpr double SHOWN_Y = -60;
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
    _placedLeft = place.x > RIGHT_ANCHOR_X ? AppBase::VisibleWidth - width - rightMargin : place.x * _mapScale;
    setX(_chosenLeft.value_or(_placedLeft) + offsetX());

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
        if (const auto left = std::exchange(_nextLeft, {})) setX(*left + offsetX());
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
    _move = GenericEaser::ease(this, MOVE_TIME, GenericEaser::BOUNCE, {this, risen})
                ->addProp("y", y(), SHOWN_Y * _mapScale);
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
    const Rect board = _signImage->texture()->getBounds(_signImage->getLocalTransform());
    return {x() + (board.x - offsetX()) * scaleX(), SHOWN_Y * _mapScale + board.y * scaleY(), board.width * scaleX(),
            board.height * scaleY()};
}

void CourseSign::keepClearOf(const Rect& box, const std::vector<Rect>& others) {
    const auto boardAt = [this](double left) { return risenBounds().translated({left + offsetX() - x(), 0}); };
    const auto covers = [&](double left, const Rect& shape) {
        const Rect board = boardAt(left);
        return board.x < shape.right() && shape.x < board.right() && board.y < shape.bottom() &&
               shape.y < board.bottom();
    };
    // How much of the other pins the board would hide there.
    const auto hidden = [&](double left) {
        double area = 0;
        for (const Rect& shape : others) {
            if (covers(left, shape)) {
                const Rect part = boardAt(left).intersection(shape);
                area += part.width * part.height;
            }
        }
        return area;
    };
    const auto clear = [&](double left) { return !covers(left, box) && hidden(left) == 0; };
    // Where it was placed, or else the same distance from the other side; or else the place nearest to where it was
    // placed, between the screen's sides, that hides no pin. Where every place would hide one, it takes the place clear
    // of the box that hides least of the others, or else where it was placed.
    const double mirrored = mirroredLeft();
    double left = _placedLeft;
    bool spared = true;
    const bool placedClear = clear(_placedLeft);
    if (!placedClear && clear(mirrored)) {
        left = mirrored;
    } else if (!placedClear) {
        spared = false;
        const double last = AppBase::VisibleWidth - risenBounds().width;
        double least = _placedLeft;
        double leastHidden = std::numeric_limits<double>::infinity();
        for (double step = 0; !spared && step <= std::max(_placedLeft, last - _placedLeft); step += SCAN_STEP) {
            for (const double side : {_placedLeft - step, _placedLeft + step}) {
                if (spared || side < 0 || side > last || covers(side, box)) continue;
                if (clear(side)) {
                    left = side;
                    spared = true;
                }
                if (const double area = hidden(side); area < leastHidden) {
                    least = side;
                    leastHidden = area;
                }
            }
        }
        if (!spared) {
            const bool found = leastHidden < std::numeric_limits<double>::infinity();
            left = found ? least : (covers(_placedLeft, box) && !covers(mirrored, box) ? mirrored : _placedLeft);
        }
    }
    if (!_hidden) {
        // One that stands where it hides a pin sinks, where another place hides none, and rises again there.
        if (const double standing = x() - offsetX(); covers(standing, box) || (spared && !clear(standing))) {
            makeWay();
            _chosenLeft = left;
            _nextLeft = left;
            if (_move) {
                _riseAgain = true;
            } else if (!covers(standing, box)) {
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
    return AppBase::VisibleWidth - _placedLeft - risenBounds().width;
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
