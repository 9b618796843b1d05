// The physics behind TouchScroll.
#include "pelmo/ui/scroll/ScrollHandler.h"

#include "base/Numbers.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "platform/App.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// A snap's pull is capped at this before being halved, so content approaches a snap position by at
// most 15 units a frame.
constexpr double MAX_SNAP_DELTA = 30;
// In units a frame: a glide that still outruns this is left to run before a snap position is
// chosen.
constexpr double SNAP_TRIGGER_VELOCITY = 10;
constexpr double SCROLL_TRIGGER_DISTANCE = 15;
// How far past either end moveBy lets the content go while boundCheck is on.
constexpr double MAX_STRETCH = 60;
// Longer content glides further.
constexpr double DRAG_BASE = 0.8;
constexpr double DRAG_VARIANCE = 0.02;
constexpr double DRAG_MAX = 0.95;
// A notch of the wheel moves a list by this much, and a page key by its window less this much, so that a line of
// what was shown stays in sight; each glides there in this time.
constexpr double NOTCH_LENGTH = 60;
constexpr double PAGE_OVERLAP = 40;
constexpr double WHEEL_SECONDS = 0.15;

// A private event by which `of` finds the handler: the anchor listener answers it by writing
// itself into the event's data.
constexpr const char* FIND_HANDLER = "TS_FindHandler";
using FindEvent = DataEvent<Ref<ScrollHandler>>;

} // namespace

ScrollHandler::ScrollHandler(const Ref<GlimElement>& element, int windowHeight, int contentHeight,
                             TouchScroll::Options options)
    : onUpdate(options.onUpdate)
    , _element(element)
    , _eventSource(options.eventSource ? options.eventSource : element)
    , _anchor(this, [this](FindEvent& event) { event.data = this; })
    , _windowHeight(windowHeight)
    , _contentHeight(contentHeight)
    , _horizontal(options.horizontal)
    , _onScrollComplete(options.onScrollComplete)
    , _snapPoints(std::move(options.snapPoints))
    , _snapCanLoop(options.snapCanLoop) {
    const int screenLength = _horizontal ? AppBase::ScreenWidth : AppBase::ScreenHeight;
    // Content three screens long keeps 0.8 + 0.06 = 0.86 of its speed each frame; the cap is
    // reached at 7.5 screens. Computed once, from the length given here.
    _drag = std::min(DRAG_BASE + DRAG_VARIANCE * contentHeight / screenLength, DRAG_MAX);
    // closestSnap relies on this order: it walks from the start towards more negative points and
    // takes the last one as the loop's period.
    std::ranges::sort(_snapPoints, std::greater());
    // This registration is the element's strong hold on the handler. The handler holds the element
    // only weakly, so the two don't keep each other alive.
    _anchoring = element->addEventListener(FIND_HANDLER, _anchor.retained());
    _press = _eventSource->addEventListener(MouseEvent::MOUSE_DOWN, {this, &ScrollHandler::onPress});
    _wheel = _eventSource->addEventListener(MouseEvent::MOUSE_WHEEL, {this, &ScrollHandler::onWheel});
    _page = _eventSource->addEventListener(MouseEvent::PAGE_SCROLL, {this, &ScrollHandler::onPage});
    _frames = platform::app().addEventListener(platform::ENTER_FRAME, {this, &ScrollHandler::onFrame});
}

Ref<ScrollHandler> ScrollHandler::of(const Ref<GlimElement>& element) {
    FindEvent event(FIND_HANDLER, {});
    if (element) element->dispatchEvent(event);
    return event.data;
}

// The bounds are derived from this length at each use. Content that now lies beyond the end isn't
// moved here; with boundCheck on, settle springs it back over the next frames.
void ScrollHandler::resize(int contentHeight) {
    _contentHeight = contentHeight;
    onUpdate();
}

// Only a vertical target is clamped here. A horizontal one out of range is left for settle to
// spring back.
void ScrollHandler::jumpTo(double target) {
    setPosition(boundCheck && !_horizontal ? std::clamp(target, lowerBound(), 0.0) : target);
    _velocity = 0;
    _dragging = false;
    _snapDestination.reset();
    selectSnap(false);
    onUpdate();
}

void ScrollHandler::autoScrollTo(double target, double seconds, bool ease, const Callback<>& onComplete) {
    stopAutoScroll();
    // Stopping the previous scroll runs its completion, and that callback may have cleared this
    // handler.
    if (!_element) return;
    _dragging = _snapDue = false;
    _snapDestination.reset();
    _velocity = 0;
    // Snapping the target beforehand makes the ease end on a snap position, with no second
    // movement after it.
    const double destination = closestSnap(boundCheck ? std::clamp(target, lowerBound(), 0.0) : target);
    const auto finish = [this, completion = onComplete.retained()] {
        // Must come before the completion: that may start another automatic scroll, whose handle
        // this would otherwise drop.
        onAutoScrollEnded();
        completion();
    };
    _autoScroll = GenericEaser::ease(_element.lock(), seconds, ease ? GenericEaser::ACCELDEACCEL : GenericEaser::LINEAR,
                                     {this, finish})
                      ->addProp(_horizontal ? "x" : "y", position(), destination);
}

void ScrollHandler::stopAutoScroll() {
    if (_autoScroll) _autoScroll->terminate(true);
}

void ScrollHandler::onAutoScrollEnded() {
    _autoScroll.reset();
    _wheelDestination.reset();
    // With snap points the scroll isn't complete yet: the next frames choose a position, and
    // onFrame reports the rest once settle arrives there.
    _snapDue = !_snapPoints.empty();
    if (!_snapDue) _onScrollComplete();
    onUpdate();
}

void ScrollHandler::clear() {
    if (_autoScroll) std::exchange(_autoScroll, {})->terminate();
    _frames.reset();
    _moving.reset();
    _releasing.reset();
    if (_eventSource) _press.reset();
    _wheel.reset();
    _page.reset();
    onUpdate = _onScrollComplete = {};
    // An empty element marks the handler as cleared; autoScrollTo, scrolling input and onFrame
    // test for it before they go on.
    _element.reset();
    // Last: the element's hold may have been the only one on this handler.
    _anchoring.reset();
}

void ScrollHandler::onPress() {
    if (paused) return;
    stopAutoScroll();
    if (!_element) return;
    // Moves and releases are heard from the whole app, so a drag goes on when the pointer leaves
    // the element.
    _moving = platform::app().addEventListener(platform::MOUSE_MOVE, {this, &ScrollHandler::onMove});
    _releasing = platform::app().addEventListener(platform::MOUSE_UP, {this, &ScrollHandler::onRelease});
    _snapDue = false;
    _snapDestination.reset();
    _pressPos = _lastPos = toInt(pointerPosition());
    _pressed = true;
    _velocity = 0;
}

void ScrollHandler::onMove(const platform::PointerEvent& event) {
    const double pointer = pointerPosition();
    // The button is up although a drag may still be marked: its release went unnoticed, so the
    // drag ends here.
    if (!event.buttonDown) {
        _dragging = false;
    } else if (_pressed && std::abs(pointer - _pressPos) >= SCROLL_TRIGGER_DISTANCE) {
        _pressed = false;
        _dragging = true;
        // Starting from the current pointer keeps the trigger distance out of the movement.
        // Pressed at 100, a pointer at 116 starts the drag with a delta of 0, and going on to 120
        // moves the content by 4.
        _lastPos = toInt(pointer);
        _lastFramePos = toInt(position());
    }
    if (!_dragging || paused) return;
    // In whole units: a fraction counted again at every move would make the content creep away from the pointer.
    const int delta = toInt(pointer) - std::exchange(_lastPos, toInt(pointer));
    if (delta == 0) return;
    moveBy(delta);
    onUpdate();
}

void ScrollHandler::onRelease() {
    if (_snapPoints.empty() && _velocity == 0) _onScrollComplete();
    if (_dragging) _snapDue = true;
    _dragging = _pressed = false;
    // The glide starts at twice the last frame's speed: after 20 units in a frame and with a drag
    // of 0.8, the next frames move 40, 32 and 25.6.
    _velocity *= 2;
}

void ScrollHandler::onWheel(MouseEvent& event) {
    if (paused || !_element || _dragging || event.wheelDelta == 0) return;
    // Zeroing the delta marks the turn as used, so another handler that receives the same event
    // returns early.
    scrollBy(std::exchange(event.wheelDelta, 0) * NOTCH_LENGTH);
}

void ScrollHandler::onPage(MouseEvent& event) {
    if (paused || !_element || _dragging || event.wheelDelta == 0) return;
    // A window of 400 moves by 360 a page; one of 80 still moves by a whole notch, 60.
    scrollBy(std::exchange(event.wheelDelta, 0) * std::max(_windowHeight - PAGE_OVERLAP, NOTCH_LENGTH));
}

// Turns that come while the last one's scroll runs add to where it goes. A list that snaps moves on by one snap
// position at least, which a notch shorter than its rows would not otherwise reach; the ends hold, as a drag's do.
void ScrollHandler::scrollBy(double distance) {
    // Two quick notches down from 0 lead to -120, even if the first one's scroll has only reached
    // -20.
    const double from = _autoScroll && _wheelDestination ? *_wheelDestination : position();
    double target = std::clamp(from + distance, lowerBound(), 0.0);
    if (!_snapPoints.empty()) {
        const double start = closestSnap(from);
        const double step = distance > 0 ? 1 : -1;
        // Goes on a unit at a time until the target no longer snaps back to the start. With points
        // 0, -200 and -400, a notch down from 0 gives -60, and the walk stops at -100, where the
        // tie goes to -200.
        for (double reach = target; closestSnap(target) == start && reach >= lowerBound() && reach <= 0; reach += step)
            target = std::clamp(reach, lowerBound(), 0.0);
        target = closestSnap(target);
    }
    if (target == position()) return;
    autoScrollTo(target, WHEEL_SECONDS, true, {});
    // Set after autoScrollTo, because ending the previous scroll in there resets it.
    _wheelDestination = target;
}

// An automatic scroll takes precedence over a drag, and a drag over the glide, so only one of them
// drives the position in a frame.
void ScrollHandler::onFrame() {
    if (!_element) return;
    if (_autoScroll) return onUpdate();
    if (_dragging) {
        // The speed is the distance covered since the last frame, so a pointer held still before
        // release leaves next to no glide.
        _velocity = position() - std::exchange(_lastFramePos, toInt(position()));
        return;
    }

    const double before = position();
    moveBy(_velocity);
    _velocity *= _drag;
    if (_snapDue && std::abs(_velocity) < SNAP_TRIGGER_VELOCITY) selectSnap(true);
    // The decay alone never reaches zero, so a crawl of a unit a frame or less counts as stopped.
    const bool stopped = _velocity != 0 && std::abs(_velocity) <= 1;
    if (stopped) _velocity = 0;
    const bool cameToRest = stopped && !_snapDestination;
    const bool arrived = settle();
    // Compared before the callbacks run: _onScrollComplete may clear the handler, and position()
    // needs the element.
    const bool moved = position() != before;

    if (cameToRest || arrived) _onScrollComplete();
    if (moved) onUpdate();
}

// A bound takes precedence over a snap position. Each call covers half the distance left: a
// stretch of 40 shrinks to 20, 10, 5, 2.5, 1.25 and 0.625, and then the content is put exactly on
// the target.
bool ScrollHandler::settle() {
    const double inRange = std::clamp(position(), lowerBound(), 0.0);
    const bool stretched = boundCheck && inRange != position();
    if (!stretched && !_snapDestination) return false;

    _velocity = 0;
    const double target = stretched ? inRange : *_snapDestination;
    const double distance = target - position();
    if (std::abs(distance) >= 1) {
        moveBy((stretched ? distance : std::clamp(distance, -MAX_SNAP_DELTA, MAX_SNAP_DELTA)) / 2);
        return false;
    }
    setPosition(target);
    _snapDestination.reset();
    return true;
}

double ScrollHandler::position() const {
    return _horizontal ? _element->x() : _element->y();
}

void ScrollHandler::setPosition(double position) {
    _horizontal ? _element->setX(position) : _element->setY(position);
}

void ScrollHandler::moveBy(double delta) {
    const double moved = position() + delta;
    // With a window of 400 and content of 1000, the position stays between -660 and 60.
    setPosition(boundCheck ? std::clamp(moved, lowerBound() - MAX_STRETCH, MAX_STRETCH) : moved);
}

double ScrollHandler::pointerPosition() const {
    // The pointer is taken in the parent's coordinates, the same space as the element's x and y,
    // so a scaled parent doesn't distort the drag.
    const GlimElementContainer* parent = _element->parent();
    const Point pointer = parent ? parent->globalToLocal(platform::pointerPosition()) : platform::pointerPosition();
    return _horizontal ? pointer.x : pointer.y;
}

double ScrollHandler::lowerBound() const {
    // Content shorter than its window gives 0, which keeps the range for std::clamp valid and the
    // list at its start.
    return std::min(0, _windowHeight - _contentHeight);
}

void ScrollHandler::selectSnap(bool animated) {
    _snapDue = false;
    // Beyond a bound no snap is chosen; settle brings the content back to the bound.
    if (_snapPoints.empty() || (boundCheck && (position() > 0 || position() < lowerBound()))) return;
    if (animated) {
        _snapDestination = closestSnap(position());
    } else {
        setPosition(closestSnap(position()));
    }
}

// Walks outwards from the start until the candidates stop getting closer; of two equally close, the further wins.
double ScrollHandler::closestSnap(double target) const {
    // No distance compares as greater for a NaN or infinite target, so a looping walk might never
    // end.
    if (_snapPoints.empty() || !std::isfinite(target)) return target;
    const double period = _snapPoints.back();
    // Snap points are negative; for a looping list pulled past its start they are mirrored.
    // Without bounds, points 0, -100 and -200 offer a target of 130 the candidates 0, 100 and 200,
    // and 100 wins.
    const double sign = _snapCanLoop && target > 0 ? -1 : 1;
    double best = 0;
    // A period of 0 would repeat the same points for ever, so it gets a single pass, as a list
    // that doesn't loop does.
    for (int pass = 0; pass == 0 || (_snapCanLoop && period != 0); ++pass) {
        for (const double point : _snapPoints) {
            // Further candidates clamp to this same bound and tie with it, so a looping walk would
            // not end without this.
            if (boundCheck && best == lowerBound()) return best;
            const double unbounded = point + pass * period;
            const double candidate = sign * (boundCheck ? std::max(unbounded, lowerBound()) : unbounded);
            if (std::abs(target - candidate) > std::abs(target - best)) return best;
            best = candidate;
        }
    }
    return best;
}
