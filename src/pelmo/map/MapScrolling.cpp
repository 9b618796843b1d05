// How the world map builds a course, scrolls it, and changes to another.
#include "base/Numbers.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/map/ChangeCourseTimer.h"
#include "pelmo/map/CourseSign.h"
#include "pelmo/map/CourseTransitionBlur.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/PlayerAvatar.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double SCROLL_TIME = 1;
constexpr double TRANSITION_FADE_TIME = 0.25;
constexpr double SETTLE_TIME = 0.5;
constexpr int TRANSITION_SIGN_FRAME = 3;
constexpr double NEXT_SIGN_Y = 80;
constexpr double PREVIOUS_SIGN_RISE = 150;
constexpr double TRANSITION_VOLUME = 0.5;
// Between a framed pin and the edges around it.
constexpr double FRAME_MARGIN = 8;
// The map is moved by this many pixels at a time in search of room for the course sign.
constexpr double SIGN_ROOM_STEP = 8;

} // namespace

void NewMapManager::addMapForCourse(int courseId, const Callback<>& onDone) {
    if (_currentMap && courseId == _currentCourseId) return onDone();
    const bool wasChanging = std::exchange(_mapChanging, true);
    _currentCourseId = courseId;
    // The player's pin, if this map has it, frames it anew.
    _playerFramedAt = std::numeric_limits<double>::quiet_NaN();
    dropMap();
    _currentMap = _mapContainer->addChild(make<Map>(MapCourses::getCourseByID(courseId), _layers));
    _currentMap->setY(-MAP_TOP_GUTTER_HEIGHT);
    onEnterMap();

    _mapHeight = toInt(_currentMap->getHeight() - MAP_TOP_GUTTER_HEIGHT - MAP_BOTTOM_GUTTER_HEIGHT / MAP_SCALE);
    initializeScroll();
    _currentMap->buildHighResMap();
    fitMapSides();
    _courseSign->update(*_currentMap);
    hideCourseSign();
    _previousCourseTimer->setEnabled(courseId > 1);
    _nextCourseTimer->setEnabled(courseId < MapCourses::getProgressionCourseCount());

    if (_holeidPlayer == -1) _holeidPlayer = PlayerItems::getLowestIncompleteHole();
    if (_currentMap->containsHole(_holeidPlayer)) {
        setPlayerAtHole(_holeidPlayer, true, true);
    } else {
        _mapContainer->setY(std::max<double>(-_mapHeight, -scrollRange()));
        keepSignClearOfPinsInView();
    }
    onScrollUpdate();
    _currentMap->updateFriends();
    showCourseSign(!visible());
    _mapChanging = wasChanging;
    onDone();
}

void NewMapManager::dropMap() {
    _mapContainer->removeChildren();
    if (const auto map = std::exchange(_currentMap, {})) map->cleanup();
}

// ---- Scrolling

void NewMapManager::initializeScroll() {
    // A new scroller drops the scroll that ran, without ending it.
    _framingScroll = 0;
    _rowsChangedWhileFraming = false;
    const int position = toInt(mapScrollY());
    _endLift = 0;
    _mapContainer->setY(0);
    TouchScroll::setTouchScroll(_mapContainer, toInt(VIEWPORT_HEIGHT / scaleY()), toInt(mapHeight()),
                                {.eventSource = _scrollContainer,
                                 .onUpdate = {this, &NewMapManager::onScrollUpdate},
                                 .onScrollComplete = {this, &NewMapManager::swapMaps}});
    _mapContainer->setY(position);
    onScrollUpdate();
}

void NewMapManager::onScrollUpdate() {
    const bool byPlayer = _isShowing && !_mapChanging;
    if (byPlayer) {
        const auto runWhile = [](ChangeCourseTimer& timer, bool held) {
            held ? timer.startTimer() : timer.stopTimer();
        };
        runWhile(*_nextCourseTimer, mapScrollY() > 0);
        runWhile(*_previousCourseTimer, std::floor(mapScrollY()) < std::floor(-scrollRange()));
    }
    hidePinsOutOfView();
    TopBar::port().updateLocate();
    // The board of a course change stands where the sign rises, so the sign stays down beside it.
    if (!byPlayer || _courseTransitionSign->visible()) return;
    const double percent = -mapScrollY() / scrollRange() * 100;
    // Moved by hand near its lower end, the map brings other pins where the sign stands or is about to rise.
    if (percent > CourseSign::SHOW_HIDE_THRESHHOLD && _framingScroll == 0) keepSignClearOfPinsInView();
    _courseSign->onScrollUpdate(percent);
}

void NewMapManager::hidePinsOutOfView() {
    if (!_currentMap) return;
    const double viewTop = -mapScrollY() / MAP_SCALE;
    for (const auto& pin : _currentMap->getHoles()) {
        const Rect bounds = pin->getFlagBounds();
        const double top = _currentMap->y() + pin->y() + bounds.y;
        pin->setVisible(top + bounds.height > viewTop && top < viewTop + VIEWPORT_HEIGHT);
    }
}

void NewMapManager::swapMaps() {
    TopBar::port().updateLocate();
}

void NewMapManager::setMapScrollY(double y) {
    TouchScroll::setContentPosition(_mapContainer, y);
    TopBar::port().updateLocate();
}

void NewMapManager::scrollMapTo(double y, double dt, const Callback<>& onDone) {
    TouchScroll::AutoScrollContentTo(_mapContainer, toInt(y), dt, true, onDone);
}

double NewMapManager::pictureBelowEnd() const {
    // The footer hides the screen's foot, and goes only with the map, or under a dialog whose backdrop is a picture of
    // the map taken with the footer: the picture need reach no further down than the footer's top edge.
    const double pictureBottom = y() + (VIEWPORT_HEIGHT / scaleY() + MAP_BOTTOM_GUTTER_HEIGHT) * scaleY();
    const double footerTop = AppBase::ScreenHeight - TopBar::port().footerHeight();
    return std::max(0.0, (pictureBottom - footerTop) / scaleY());
}

void NewMapManager::doMapScroll(double targetY, bool animate, const Callback<>& onDone, const MapHole* pin) {
    // Each framing decides anew whether the map needs to rest past its end; the scroll learns it once.
    const double lifted = std::exchange(_endLift, 0);
    double centred = VIEWPORT_HEIGHT / 2.0 / scaleY() - (_currentMap->y() + targetY) * MAP_SCALE;
    if (pin) centred = frameScroll(*pin, centred, animate);
    if (_endLift != lifted) TouchScroll::setContentHeight(_mapContainer, mapHeight() + _endLift);
    const double target = std::max(std::min(centred, 0.0), -scrollRange());
    _playerFramedAt = pin && pin->playerHere() ? target : std::numeric_limits<double>::quiet_NaN();
    if (animate && pin) {
        // A scroll that takes over ends the one before, whose end then leaves the new one marked.
        const int scroll = _framingScroll = ++_framingScrolls;
        return scrollMapTo(target, SCROLL_TIME, {this, [this, scroll, onDone = onDone.retained()] {
                                                     const bool current = _framingScroll == scroll;
                                                     if (current) _framingScroll = 0;
                                                     onDone();
                                                     // The sign's place was found among rows that have changed since.
                                                     if (current && std::exchange(_rowsChangedWhileFraming, false))
                                                         onFooterRowsChanged();
                                                 }});
    }
    if (animate) return scrollMapTo(target, SCROLL_TIME, onDone);
    setMapScrollY(target);
    onDone();
}

// Moves a scroll position so that all that the pin draws, with the avatar on it, stands whole below the top bar and
// above the course sign (or the footer, beside the sign), and pans the map within what it has beyond the screen's sides
// to bring that inside them too. The map's ends still bound the scroll; where they keep the pin in the sign's way, the
// sign rises elsewhere between the footer's rows of icons, and where the player's pin leaves the sign no place there
// clear of the other pins, the map moves on a little until it does: within its ends, or past its lower end as far as
// its picture still covers the screen's foot. Where no move brings one, the sign stands beside the rows, behind their
// icons; where no place along the footer will do, as at the top end of a map whose earlier holes stand along the
// footer, it stays down rather than hide a pin.
double NewMapManager::frameScroll(const MapHole& pin, double scroll, bool animate) {
    const Rect box = pinBox(pin);
    // In the units of the layer that the map, the bar and the footer share.
    const double across = scaleX() * MAP_SCALE;
    const double down = scaleY() * MAP_SCALE;
    const double screenLeft = AppBase::VisibleOffset + FRAME_MARGIN;
    const double screenRight = AppBase::VisibleOffset + AppBase::VisibleWidth - FRAME_MARGIN;
    const double overflow = std::max(0.0, (MAP_WIDTH * across - AppBase::VisibleWidth) / 2);
    const double left = x() + box.x * across;
    const double right = x() + box.right() * across;
    double shift = right > screenRight ? screenRight - right : 0;
    if (left + shift < screenLeft) shift = screenLeft - left;
    const double pan = std::clamp(shift, -overflow, overflow) / scaleX();
    if (animate && pan != _mapContainer->x()) {
        GenericEaser::ease(_mapContainer, SCROLL_TIME, GenericEaser::ACCELDEACCEL)
            ->addProp("x", _mapContainer->x(), pan);
    } else {
        _mapContainer->setX(pan);
    }

    TopBar& bar = TopBar::port();
    const double footerTop = AppBase::ScreenHeight - bar.footerHeight();
    const auto shapeOnScreen = [&](const Rect& shape, double position) {
        return Rect{x() + pan * scaleX() + shape.x * across, y() + (position + shape.y * MAP_SCALE) * scaleY(),
                    shape.width * across, shape.height * down};
    };
    const auto onScreen = [&](double position) { return shapeOnScreen(box, position); };
    const auto signRows = [&](const Rect& shown) {
        const double footerLeft = bar.footer() ? bar.footer()->x() : AppBase::VisibleOffset;
        const Rect sign = _courseSign->risenBounds().translated({footerLeft, footerTop});
        return sign.x < shown.right() && shown.x < sign.right() ? sign.y : footerTop;
    };
    Rect shown = onScreen(scroll);
    const double floor = signRows(shown) - FRAME_MARGIN;
    if (shown.bottom() > floor) scroll -= (shown.bottom() - floor) / scaleY();
    shown = onScreen(scroll);
    const double ceiling = bar.barHeight() + FRAME_MARGIN;
    if (shown.y < ceiling) scroll += (ceiling - shown.y) / scaleY();

    const double reached = std::max(std::min(scroll, 0.0), -scrollRange());
    // Brought to the player, the sign also keeps, where it can, off the pedestals and stars of the other holes around.
    // A pin that the player taps leaves it be.
    const auto othersAt = [&](double position) {
        return pin.playerHere() ? pedestalsOnFooter(&pin, position, pan) : std::vector<Rect>{};
    };
    const auto boxAt = [&](double position) { return onFooter(box, position, pan); };
    // Where no place between the footer's rows of icons is clear of them all, the map is moved as little as it takes
    // for one to be, as long as the player's pin still stands whole between the bar and the footer. Only where no move
    // within its ends will do, as at the lower end of a map with pins all along the footer, may it rise past that end
    // on the picture that lies under the footer. Where no move brings such a place, the sign stands beside the rows,
    // the map moved as little as it takes for a place there, if one is not clear already.
    const auto moveFor = [&](bool betweenRows) -> std::optional<double> {
        const double step = SIGN_ROOM_STEP / scaleY();
        for (const double lowest : {-scrollRange(), -scrollRange() - pictureBelowEnd()}) {
            for (double shift = step; shift <= VIEWPORT_HEIGHT / scaleY(); shift += step) {
                for (const double position : {reached + shift, reached - shift}) {
                    if (position > 0 || position < lowest) continue;
                    const Rect there = onScreen(position);
                    if (there.y < ceiling || there.bottom() > footerTop - FRAME_MARGIN) continue;
                    if (_courseSign->hasClearPlace(boxAt(position), othersAt(position), betweenRows)) return position;
                }
            }
        }
        return std::nullopt;
    };
    double framed = reached;
    if (pin.playerHere() && !_courseSign->hasClearPlace(boxAt(reached), othersAt(reached), true)) {
        if (const auto moved = moveFor(true)) {
            framed = *moved;
        } else if (!_courseSign->hasClearPlace(boxAt(reached), othersAt(reached))) {
            framed = moveFor(false).value_or(reached);
        }
    }
    _courseSign->keepClearOf(boxAt(framed), othersAt(framed), mapOnFooter(framed, pan));
    _endLift = std::max(0.0, -framed - scrollRange());
    if (framed != reached) return framed;
    return scroll;
}

Rect NewMapManager::pinBox(const MapHole& pin) const {
    Rect box = pin.getShownBounds().translated({_currentMap->x() + pin.x(), _currentMap->y() + pin.y()});
    if (pin.playerHere() && _playerAvatar->parent() == _mapContainer.get()) {
        const Point middle = _playerAvatar->position();
        const Point half{_playerAvatar->offsetX(), _playerAvatar->offsetY()};
        box = box.united(Rect::fromEdges(middle.x - half.x, middle.y - half.y, middle.x + half.x, middle.y + half.y));
    }
    return box;
}

Rect NewMapManager::onFooter(const Rect& shape, double position, double pan) const {
    TopBar& bar = TopBar::port();
    const double footerLeft = bar.footer() ? bar.footer()->x() : AppBase::VisibleOffset;
    const double footerTop = AppBase::ScreenHeight - bar.footerHeight();
    const double across = scaleX() * MAP_SCALE;
    const double down = scaleY() * MAP_SCALE;
    return Rect{x() + pan * scaleX() + shape.x * across, y() + (position + shape.y * MAP_SCALE) * scaleY(),
                shape.width * across, shape.height * down}
        .translated({-footerLeft, -footerTop});
}

std::optional<std::pair<double, double>> NewMapManager::mapOnFooter(double position, double pan) const {
    const Rect picture = onFooter({_currentMap->x(), 0, 1.0 * MAP_WIDTH, 0}, position, pan);
    const Rect shown = shownAboveFooter();
    // Only a screen wider than the map shows country beside it.
    if (picture.x <= shown.x && picture.right() >= shown.right()) return std::nullopt;
    return std::pair{picture.x, picture.right()};
}

Rect NewMapManager::shownAboveFooter() const {
    TopBar& bar = TopBar::port();
    const double footerLeft = bar.footer() ? bar.footer()->x() : AppBase::VisibleOffset;
    const double footerTop = AppBase::ScreenHeight - bar.footerHeight();
    return {AppBase::VisibleOffset - footerLeft, -footerTop, 1.0 * AppBase::VisibleWidth, footerTop};
}

std::vector<Rect> NewMapManager::pedestalsOnFooter(const MapHole* except, double position, double pan) const {
    const Rect shownMap = shownAboveFooter();
    std::vector<Rect> shapes;
    for (const auto& hole : _currentMap->getHoles()) {
        if (hole.get() == except) continue;
        const Rect shape =
            hole->getPedestalBounds().translated({_currentMap->x() + hole->x(), _currentMap->y() + hole->y()});
        const Rect shown = onFooter(shape, position, pan).intersection(shownMap);
        if (!shown.isEmpty()) shapes.push_back(shown);
    }
    return shapes;
}

void NewMapManager::keepSignClearOfPinsInView() {
    if (!_currentMap) return;
    const double position = mapScrollY();
    const double pan = _mapContainer->x();
    std::vector<Rect> pins = pedestalsOnFooter(nullptr, position, pan);
    // The player's pin it keeps off whole, flag, avatar and all, as far as it shows.
    for (const auto& hole : _currentMap->getHoles()) {
        if (!hole->playerHere()) continue;
        const Rect shown = onFooter(pinBox(*hole), position, pan).intersection(shownAboveFooter());
        if (!shown.isEmpty()) pins.push_back(shown);
    }
    _courseSign->keepClearOf({}, pins, mapOnFooter(position, pan));
}

// The rows fill after the map has framed the player's pin, as they do at launch, and change as icons come and go: where
// they now leave the course sign no place between them, the map frames the pin again, and moves as little as it takes
// for one, as a framing with the rows as they stand now would have.
void NewMapManager::onFooterRowsChanged() {
    if (_framingScroll != 0) _rowsChangedWhileFraming = true;
    if (!_isShowing || _mapChanging || _framingScroll != 0 || !_currentMap) return;
    // Moved elsewhere since, by the player or to another pin, the map stays where it is.
    if (!(std::abs(mapScrollY() - _playerFramedAt) < 1)) return;
    if (!_courseSign->hasPlaceBetweenRows()) centerMapToPlayer(true);
}

// ---- Changing course

void NewMapManager::goToNextCourse(int delta) {
    if (_mapChanging) return destroyBlurOverlay();
    const int courseId = _currentCourseId + delta;
    EventUtils::customEvent("select_course", delta, std::to_string(courseId), "UI", "open", "course_drag_map");
    changeCourse(courseId);
}

void NewMapManager::goToCourse(int courseId) {
    if (!_mapChanging) changeCourse(courseId);
}

void NewMapManager::changeCourse(int courseId) {
    _mapChanging = true;
    Background::setVisibility(false);
    addMapForCourse(courseId);
    GenericEaser::ease(_currentMap, TRANSITION_FADE_TIME)->addProp("alpha", 0, 1);
    GenericEaser::fadeOut(_courseTransitionSign, TRANSITION_FADE_TIME);
    _courseTransitionBlur->fadeOut({this, &NewMapManager::destroyBlurOverlay});
}

void NewMapManager::createCourseTransition() {
    _courseTransitionBlur = _scrollContainer->addChild(make<CourseTransitionBlur>());
    _courseTransitionBlur->setInteractive(false);

    const auto clip = clips::Library::create("link_slideIn", TRANSITION_SIGN_FRAME);
    _courseTransitionText = GlimTextRendered::fromTextField(clip->field("inst_text1"));
    _courseTransitionSign = _scrollContainer->addChild(make<GlimElementContainer>());
    const auto board = _courseTransitionSign->addImage(MapArt::textureOf(clip, {"inst_text1"}));
    _courseTransitionSign->addChild(_courseTransitionText);
    _courseTransitionSign->setX((AppBase::ScreenWidth / 2.0 - x()) / scaleX() - board->pictureSize().x / 2);
    _courseTransitionSign->setInteractive(false);
    _courseTransitionSign->setVisible(false);
}

void NewMapManager::createBlurOverlay(int courseDelta) {
    _courseTransitionBlur->fadeIn();
    _courseSign->makeWay();
    _courseTransitionText->setText(L[courseDelta > 0 ? "NEXT_COURSE" : "PREVIOUS_COURSE"]);
    const double footerTop = (AppBase::ScreenHeight - TopBar::port().footerHeight()) / scaleY();
    _courseTransitionSign->setY(courseDelta > 0 ? NEXT_SIGN_Y : footerTop - PREVIOUS_SIGN_RISE);
    _transitionSound = SoundEffects::play(SoundEffects::HoleScoreStar3, TRANSITION_VOLUME, 0, 0, true);
}

void NewMapManager::showCourseTransitionSign() {
    _courseTransitionSign->setVisible(true);
    GenericEaser::ease(_courseTransitionSign, TRANSITION_FADE_TIME)->addProp("alpha", 0, 1);
}

void NewMapManager::updateCourseTransitionText() {
    _courseTransitionText->setText(_courseTransitionText->text() + ".");
}

void NewMapManager::destroyBlurOverlay() {
    _courseTransitionSign->setVisible(false);
    SoundEffects::stop(std::exchange(_transitionSound, {}));
    _courseTransitionBlur->remove();
    _courseTransitionText->setText("");
    Background::setVisibility(true);
    TimeMan::callAfter({this, &NewMapManager::endMapChange}, SETTLE_TIME);
}
