// A scrolling list's flights in and out, and its automatic scrolls.
#include "base/Numbers.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

// The range is that of the items laid out so far, so set the cursor after adding them. Any other
// index is ignored.
void ScrollContainer::setContentCursor(int index) {
    if (index >= 0 && index < std::ssize(_contentPositions)) _contentCursor = index;
}

void ScrollContainer::animateScrollContainerIn(const Callback<>& onComplete, double animationSpeed) {
    // Must come first: it ends an earlier flight and puts the content at the far edge, where the
    // ease starts.
    const int end = prepareFlyIn();
    _inOutAnim = GenericEaser::ease(_content, animationSpeed, flyinAnimationEaser, landing(onComplete))
                     ->addProp(isVertical() ? "y" : "x", farEdge(), end);
}

void ScrollContainer::herkyJerkyScrollContainerIn(double animTime, const Callback<>& onNotch,
                                                  const Callback<>& onComplete) {
    const int notches = static_cast<int>(_contentPositions.size());
    // An empty list flies in smoothly, as there is no notch to divide the way and the time by.
    if (notches == 0) return animateScrollContainerIn(onComplete, animTime);

    // With the far edge at 300, a landing at 0 and four items, the increment is -75 and the stops
    // are 225, 150, 75 and 0.
    const int increment = toInt((prepareFlyIn() - farEdge()) / notches);
    std::vector<double> stops;
    for (int notch = 1; notch <= notches; ++notch) stops.push_back(farEdge() + increment * notch);
    _inOutAnim = GenericEaser::stepProp(_content, isVertical() ? "y" : "x", stops,
                                        std::vector<double>(notches, animTime / notches),
                                        isVertical() ? GenericEaser::BOUNCE : GenericEaser::BACK, landing(onComplete));
    // The old notches are cancelled before _onNotch is overwritten, since it is the handle by
    // which they are cancelled.
    TimeMan::cancelCall(_onNotch);
    _onNotch = onNotch;
    TimeMan::callAfter(_onNotch, animTime / notches, notches);
}

// Starts from wherever the content stands, even in mid-flight. The items and their layout are
// kept, so the list can fly in again.
void ScrollContainer::animateScrollContainerOut(const Callback<>& onComplete, double animationSpeed) {
    stopFlying();
    TouchScroll::clearTouchScroll(_content);
    _scrollInitted = false;
    const auto gone = [this, done = onComplete.retained()] {
        // Cleared before `done` runs, so that a flight started there is not forgotten again.
        _inOutAnim.reset();
        _content->setVisible(false);
        done();
    };
    _inOutAnim = GenericEaser::ease(_content, animationSpeed, flyoutAnimationEaser, {this, gone})
                     ->addProp(isVertical() ? "y" : "x", along(_content->position()), farEdge());
}

int ScrollContainer::prepareFlyIn() {
    stopFlying();
    // Left attached, the scroller would pull the content back within its bounds during the flight.
    TouchScroll::clearTouchScroll(_content);
    _scrollInitted = false;
    // Scrolling may have hidden items that were far out of view.
    for (const Item& item : scrollElements()) item->setVisible(true);
    _content->setPosition(fromAxes(farEdge(), across(_scissorRect.topLeft())));
    _content->setVisible(true);
    // True of an empty list, and of a cursor left beyond the end after items were removed.
    if (_contentCursor >= std::ssize(_contentPositions)) return 0;
    // Brings the cursor's row to the window's start, but not past the list's end. With rows at 0,
    // 100, 200 and 300, a scroll height of 380 and a window of 200, row 100 lands at -100 and row
    // 300 at -180. A list shorter than its window lands at 0.
    return std::min(0, toInt(std::max(_startOffset - _contentPositions[_contentCursor], -scrollRange())));
}

// Attaches the scroller only when the flight is over, with the lengths and snap points as they
// stand then. `onComplete` runs last, so it may scroll the list at once.
Callback<> ScrollContainer::landing(const Callback<>& onComplete) {
    const auto land = [this, done = onComplete.retained()] {
        _inOutAnim.reset();
        TouchScroll::setTouchScroll(_content, getWindowHeight(), getScrollHeight(),
                                    {.eventSource = _touchSource.lock(),
                                     .onUpdate = {this, &ScrollContainer::onScrolled},
                                     .horizontal = !isVertical(),
                                     .snapPoints = _snapPoints});
        _scrollInitted = true;
        // A disableScroll from before the landing is remembered in _allowTouch and applied now
        // that there is a scroller to pause.
        if (!_allowTouch) disableScroll();
        done();
    };
    return {this, land};
}

// The reference is emptied before the easer is terminated, so the list no longer counts as flying
// by then.
void ScrollContainer::stopFlying() {
    if (_inOutAnim) std::exchange(_inOutAnim, {})->terminate();
}

void ScrollContainer::enableScroll() {
    _allowTouch = true;
    TouchScroll::resumeTouchScroll(_content);
    if (_scrollInitted) layOutAgain();
}

void ScrollContainer::disableScroll() {
    _allowTouch = false;
    TouchScroll::pauseTouchScroll(_content);
}

void ScrollContainer::setContentPosition(double position) {
    TouchScroll::setContentPosition(_content, position);
}

void ScrollContainer::scrollToElementByIndex(int index, double animTime, const Callback<>& onComplete) {
    if (index < 0 || index >= std::ssize(_contentPositions)) return;
    // Positions fall as the list moves on, so a row at 100 with no start offset has the target
    // -100.
    const int target = toInt(_startOffset - _contentPositions[index]);
    const bool onwards = target < along(_content->position());
    if (onwards && (index == 0 || _contentPositions[index - 1] + scrollRange() <= 0)) return onComplete();
    TouchScroll::AutoScrollContentTo(_content, target, animTime, true, onComplete);
    // Set as the scroll starts, not when it ends, so a further step made meanwhile counts from the
    // new item.
    _contentCursor = index;
}

// Skips the rest of the cursor's row: with row starts 0, 0, 100, 100 and the cursor at 0, it goes
// to index 2. The search stops at the last item, which keeps the index in range.
void ScrollContainer::scrollToNextElement(double animTime, const Callback<>& onComplete) {
    int index = _contentCursor + 1;
    while (index < std::ssize(_contentPositions) - 1 && _contentPositions[index] == _contentPositions[_contentCursor]) {
        ++index;
    }
    scrollToElementByIndex(index, animTime, onComplete);
}

// Reaches the last item of the row before: with row starts 0, 0, 100, 100 and the cursor at 3, it
// goes to index 1. From the first item the index is -1 and nothing happens.
void ScrollContainer::scrollToPreviousElement(double animTime, const Callback<>& onComplete) {
    if (_contentCursor >= std::ssize(_contentPositions)) return;
    int index = _contentCursor - 1;
    while (index > 0 && _contentPositions[index] == _contentPositions[_contentCursor]) --index;
    scrollToElementByIndex(index, animTime, onComplete);
}

void ScrollContainer::startScroll(bool toEnd, double time, bool includeOffset) {
    const double target = toEnd ? -(scrollRange() + (includeOffset ? _endOffset : 0)) : 0;
    // The time follows from the distance, so the speed is the same from any position: 1000 units
    // take 2 s.
    if (time < 0) time = std::abs(along(_content->position()) - target) / SCROLL_PPS;
    TouchScroll::AutoScrollContentTo(_content, target, time, false);
}

void ScrollContainer::stopScroll() {
    TouchScroll::StopAutoScroll(_content);
}

// A list that exactly fills its window has no range to divide by and counts as at its start. With
// a range of 180, a position of -45 gives 0.25. The result is not clamped.
double ScrollContainer::getPercentScrolled() const {
    return scrollRange() == 0 ? 0 : -along(_content->position()) / scrollRange();
}
