// A scrolling list's items, their layout and its window.
#include "pelmo/ui/scroll/ScrollContainer.h"

#include "glimmet/GlimStage.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <algorithm>

using Item = ScrollContainer::Item;

// The content is a child of the window, so shifting the window carries the list along, while
// scrolling moves the content alone. The partition count is raised to at least 1, as place divides
// by it plus one. The touch source is held weakly, so its owner must keep it alive.
ScrollContainer::ScrollContainer(const Rect& scissorRect, int scrollDirection, const Ref<GlimElement>& touchSource,
                                 int numPartitions)
    : _scissorRect(scissorRect)
    , _scrollDirection(scrollDirection)
    , _numPartitions(std::max(numPartitions, 1))
    , _touchSource(touchSource ? touchSource.get() : this)
    , _window(addChild(make<GlimElementContainer>()))
    , _content(_window->addChild(make<GlimElementContainer>())) {
    _content->setPosition(scissorRect.topLeft());
    _content->setVisible(false);
}

// The flight, the notches and the scroller are stopped first, so that none of them works on a list
// being emptied. The items are cleaned before clearScrollContainer runs, because scrollElements
// finds them only while they are children of the content.
void ScrollContainer::cleanup() {
    stopFlying();
    TimeMan::cancelCall(std::exchange(_onNotch, {}));
    TouchScroll::clearTouchScroll(_content);
    _scrollInitted = false;
    _onUpdate = _onScrollbarUpdate = {};
    for (const Item& item : scrollElements()) item->cleanup();
    clearScrollContainer();
}

void ScrollContainer::setContentAlignment(int alignment) {
    _contentAlignment = alignment;
    layOutAgain();
}

void ScrollContainer::setContentAlignmentMargin(int margin) {
    _contentAlignmentMargin = margin;
    layOutAgain();
}

void ScrollContainer::setContentScrollStartOffset(int offset) {
    _startOffset = offset;
    layOutAgain();
}

// The end offset moves no item. It only lengthens what TouchScroll is told, through
// getScrollHeight.
void ScrollContainer::setContentScrollEndOffset(int offset) {
    _endOffset = offset;
    layOutAgain();
}

Item ScrollContainer::addContentContainer(const Ref<GlimElement>& container, const Rect& bounds) {
    return add(buildContentContainer(container, bounds));
}

Item ScrollContainer::addContentItem(const Ref<GlimImage>& image, std::optional<Rect> bounds) {
    return add(buildContentItem(image, bounds));
}

Item ScrollContainer::buildContentContainer(const Ref<GlimElement>& container, const Rect& bounds) {
    return container ? make<ScrollDialogLineItem>(container, bounds) : nullptr;
}

Item ScrollContainer::buildContentItem(const Ref<GlimImage>& image, std::optional<Rect> bounds) {
    if (!image || !image->texture()) return {};
    return buildContentContainer(image,
                                 bounds.value_or(Rect{0, 0, image->texture()->width(), image->texture()->height()}));
}

// An item of another list, or an image without a texture, gives nothing and leaves the list
// untouched. In a vertical list, a 100 x 40 item at (10, 80) replaced by one of 80 x 30 shrinks by
// (20, 10). The new item goes to (20, 80), centred on the old one, and items below y 80 move up by
// 10. A larger replacement makes the shrinkage negative and pushes them away instead.
Item ScrollContainer::replaceContentItem(const Item& item, const Ref<GlimImage>& image, std::optional<Rect> bounds) {
    const Item replacement = holds(item) ? buildContentItem(image, bounds) : nullptr;
    if (!replacement) return {};
    const Point shrinkage{item->width() - replacement->width(), item->height() - replacement->height()};
    const Point place = item->position();
    replacement->setPosition(place + fromAxes(0, across(shrinkage) / 2));
    // Taking the old item's child index keeps the order, which layOutAgain and getElementAtIndex
    // go by.
    _content->addChildAt(replacement, _content->getChildIndex(item));
    _content->removeChild(item);
    for (const Item& other : scrollElements()) {
        if (along(other->position()) > along(place))
            other->setPosition(other->position() - fromAxes(along(shrinkage), 0));
    }
    return replacement;
}

void ScrollContainer::removeContentItem(const Item& item) {
    if (!holds(item)) return;
    _content->removeChild(item);
    layOutAgain();
}

// With `animate`, the items stay in the list until the flight out ends. Only then does the second
// call remove them and run `onComplete`.
void ScrollContainer::clearScrollContainer(bool animate, const Callback<>& onComplete) {
    if (animate) {
        return animateScrollContainerOut(
            {this, [this, done = onComplete.retained()] { clearScrollContainer(false, done); }});
    }
    _content->removeChildren();
    resetLayout();
    onComplete();
}

// Gives a separate vector in child order, which is also the layout order, so a caller may change
// the list while looping over it.
std::vector<Item> ScrollContainer::scrollElements() const {
    std::vector<Item> items;
    for (const auto& child : _content->children()) {
        if (const Item item = child.as<ScrollDialogLineItem>()) items.push_back(item);
    }
    return items;
}

Item ScrollContainer::getElementAtIndex(int index) const {
    return index >= 0 && index < _content->numChildren() ? _content->getChildAt(index).as<ScrollDialogLineItem>()
                                                         : nullptr;
}

// With a vertical window from 0 to 300 and an item 40 high, the near edge is -40. A position of
// -90 gives 50, one of 320 gives 20, and anything from -40 to 300 gives 0, so an item that just
// touches the window counts as in view. An item the list does not hold also gives 0.
double ScrollContainer::elementDistanceOutOfView(const Item& item) const {
    if (!holds(item)) return 0;
    const double position = getElementPositionInContainer(item);
    const double nearEdge = along(_scissorRect.topLeft()) - along({item->width(), item->height()});
    return std::max({nearEdge - position, position - farEdge(), 0.0});
}

double ScrollContainer::getElementPositionInContainer(const Item& item) const {
    return holds(item) ? along(_content->position() + item->position()) : 0;
}

Point ScrollContainer::getContentPosition() const {
    return _window->localToGlobal(_content->position());
}

void ScrollContainer::render(const Matrix& modelView, double parentAlpha) {
    // Worked out anew on each render and before the children are drawn, since the container or its
    // parents may have moved.
    _content->setScissorRect(windowOnScreen().translated({static_cast<double>(-AppBase::VisibleOffset), 0}));
    GlimElementContainer::render(modelView, parentAlpha);
}

Ref<GlimElement> ScrollContainer::handleMouseEvent(MouseEvent& event, double localX, double localY) {
    // Keeps the container alive to the end of the call, as a handler run by the event may drop the
    // last other reference to it.
    const Ref<ScrollContainer> self = this;
    // Outside the window the whole list is made non-interactive for this one event, so clipped
    // items cannot be hit while the container's other children still can. It must be switched back
    // on below, whatever was hit.
    _window->setInteractive(!stage() || windowOnScreen().contains(stage()->globalToLocal(event.position)));
    const bool inWindow = _window->interactive();
    const auto hit = GlimElementContainer::handleMouseEvent(event, localX, localY);
    _window->setInteractive(true);
    // The wheel scrolls a list wherever the pointer rests in its window, between its rows too.
    const bool scrolls = event.type == MouseEvent::MOUSE_WHEEL || event.type == MouseEvent::PAGE_SCROLL;
    // Only a list that is its own touch source takes the wheel this way; one with a separate
    // source leaves the event unclaimed.
    if (!hit && scrolls && inWindow && stage() && _touchSource.get() == this && interactive())
        return dispatchMouseEvent(event, localX, localY);
    return hit;
}

// The inverse of along and across: 5 along and 2 across is (2, 5) in a vertical list and (5, 2) in
// a horizontal one.
Point ScrollContainer::fromAxes(double alongValue, double acrossValue) const {
    return isVertical() ? Point{acrossValue, alongValue} : Point{alongValue, acrossValue};
}

Item ScrollContainer::add(const Item& item) {
    if (!item) return {};
    place(_content->addChild(item));
    TouchScroll::setContentHeight(_content, getScrollHeight());
    return item;
}

// Places an item at the running position and moves that position on. Items must therefore come in
// list order, after resetLayout when the list is laid out afresh.
void ScrollContainer::place(const Item& item) {
    const Point size{item->width(), item->height()};
    const Point corner = item->bounds().topLeft();
    const double breadth = across({_scissorRect.width, _scissorRect.height});

    double acrossValue = _nextAcross + _contentAlignmentMargin;
    if (_contentAlignment == ALIGN_CENTER) {
        // Leaves equal gaps around the items of a row when they are equally broad. With a breadth
        // of 300 and two items of 60, the shares are 1/3 and 2/3, which puts them at 60 and 180,
        // with gaps of 60. A single item has a share of 1/2 and is centred.
        const double share = (_currentPartition + 1.0) / (_numPartitions + 1);
        acrossValue = breadth * share - across(size) * (1 - share) - across(corner);
    } else if (_contentAlignment == ALIGN_RIGHT) {
        // Counts from the far side: with a breadth of 300, a size of 60 and a margin of 10, the
        // first item goes to 230.
        acrossValue = breadth - across(size) - acrossValue;
    }
    item->setPosition(fromAxes(_nextAlong - along(corner), acrossValue));

    // One entry for each item, so the items of a row share a value. Stepping to the next or
    // previous element tells rows apart by this.
    _contentPositions.push_back(_nextAlong);
    _nextAcross += across(size) + partitionPadding;
    // The longest item of a row decides where the next row begins. Items of 40 and 60 in a row at
    // 100 make the length 160, and with a padding of 10 the next row starts at 170.
    _totalScrollLength = std::max(_totalScrollLength, _nextAlong + along(size));
    if (++_currentPartition < _numPartitions) return;
    _nextAlong = _totalScrollLength + padding;
    _nextAcross = _currentPartition = 0;
}

void ScrollContainer::resetLayout() {
    _contentPositions.clear();
    _nextAlong = _totalScrollLength = _startOffset;
    _nextAcross = _currentPartition = 0;
}

void ScrollContainer::layOutAgain() {
    resetLayout();
    for (const Item& item : scrollElements()) place(item);
    // Before landing there is no scroller to tell, so only the update closures run; landing passes
    // on the length as it is then.
    _scrollInitted ? TouchScroll::setContentHeight(_content, getScrollHeight()) : onScrolled();
}

void ScrollContainer::onScrolled() {
    _onUpdate();
    _onScrollbarUpdate();
    // Nothing is hidden until the scroller is attached, as every item has to show during the
    // flight in.
    if (!_scrollInitted) return;
    for (const Item& item : scrollElements()) item->setVisible(elementDistanceOutOfView(item) <= hideDistance);
}

// In virtual units. Neither the container's pivot nor any scale applies to the window.
// Scaled with whatever holds the list.
Rect ScrollContainer::windowOnScreen() const {
    Point corner = position() + _window->position() + _scissorRect.topLeft();
    Point farCorner = corner + Point{_scissorRect.width, _scissorRect.height};
    // Both corners are converted, not one corner and a size, so a parent at double scale also
    // doubles the window. Without a parent or a stage the rectangle stays in the parent's space.
    if (parent() && stage()) {
        corner = stage()->globalToLocal(parent()->localToGlobal(corner));
        farCorner = stage()->globalToLocal(parent()->localToGlobal(farCorner));
    }
    return {corner.x, corner.y, farCorner.x - corner.x, farCorner.y - corner.y};
}
