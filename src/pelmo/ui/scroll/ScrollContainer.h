// A list of line items, seen through a window and scrolled along one axis.
#pragma once

#include "pelmo/ui/scroll/ScrollDialogLineItem.h"
#include "zeph/easing/Curves.h"

class GenericEaser;

// Add the items, then fly the list in: it is invisible before, and scrolls only from the end of the fly-in. Items lie
// in rows of `numPartitions`. "Along" is the scroll direction, "across" the other one.
class ScrollContainer : public GlimElementContainer {
public:
    using Item = Ref<ScrollDialogLineItem>;

    static constexpr int SCROLL_VERTICAL = 0;
    static constexpr int SCROLL_HORIZONTAL = 1;
    static constexpr int ALIGN_CENTER = 0;
    static constexpr int ALIGN_LEFT = 1;
    static constexpr int ALIGN_RIGHT = 2;
    static constexpr int ALIGN_TOP = 1;
    static constexpr int ALIGN_BOTTOM = 2;
    // Units a second of startScroll.
    static constexpr double SCROLL_PPS = 500;

    // A press on the touch source starts a drag; without one, a press on anything in the container does.
    explicit ScrollContainer(const Rect& scissorRect, int scrollDirection = SCROLL_VERTICAL,
                             const Ref<GlimElement>& touchSource = {}, int numPartitions = 1);
    // The items' contents remain their makers' to clean.
    virtual void cleanup();

    // ---- Layout. The four setters lay everything out again; the paddings hold for what is laid out afterwards.

    void setContentAlignment(int alignment);
    void setContentAlignmentMargin(int margin);
    void setContentScrollStartOffset(int offset);
    void setContentScrollEndOffset(int offset);
    int contentAlignment() const { return _contentAlignment; }
    int contentAlignmentMargin() const { return _contentAlignmentMargin; }
    int contentScrollStartOffset() const { return _startOffset; }
    int contentScrollEndOffset() const { return _endOffset; }
    // Between rows, and between the items of a row that is not centred.
    double padding = 0;
    double partitionPadding = 0;
    // Items further than this out of view are hidden.
    double hideDistance = 50;

    // ---- Items. Each gives nothing for missing content; an image's box defaults to its texture's size.

    Item addContentContainer(const Ref<GlimElement>& container, const Rect& bounds);
    Item addContentItem(const Ref<GlimImage>& image, std::optional<Rect> bounds = {});
    // These two only make the item.
    static Item buildContentContainer(const Ref<GlimElement>& container, const Rect& bounds);
    static Item buildContentItem(const Ref<GlimImage>& image, std::optional<Rect> bounds = {});
    // Later items close up to the new one; the list keeps its length.
    Item replaceContentItem(const Item& item, const Ref<GlimImage>& image, std::optional<Rect> bounds = {});
    void removeContentItem(const Item& item);
    void clearScrollContainer(bool animate = false, const Callback<>& onComplete = {});

    std::vector<Item> scrollElements() const;
    bool hasScrollElements() const { return _content->numChildren() > 0; }
    Item getElementAtIndex(int index) const;
    bool isElementInView(const Item& item) const { return elementDistanceOutOfView(item) == 0; }
    double elementDistanceOutOfView(const Item& item) const;
    double getElementPositionInContainer(const Item& item) const;

    // ---- Flying in and out

    // The item at which the fly-in ends, and from which next and previous count.
    int contentCursor() const { return _contentCursor; }
    void setContentCursor(int index);
    void animateScrollContainerIn(const Callback<>& onComplete = {}, double animationSpeed = 0.5);
    // One notch for each item.
    void herkyJerkyScrollContainerIn(double animTime = 0.5, const Callback<>& onNotch = {},
                                     const Callback<>& onComplete = {});
    void animateScrollContainerOut(const Callback<>& onComplete = {}, double animationSpeed = 0.3);
    bool isAnimatingInOut() const { return static_cast<bool>(_inOutAnim); }
    bool isScrolledIn() const { return _content->visible(); }
    IEaser flyinAnimationEaser = Bounce();
    IEaser flyoutAnimationEaser = Linear(0.5, 0);

    // ---- Scrolling. Positions are 0 at the start and negative further on.

    void enableScroll();
    void disableScroll();
    // Before the fly-in ends.
    void addSnapPoint(double position) { _snapPoints.push_back(position); }
    // Both run whenever the list may have moved.
    void setScrollUpdate(const Callback<>& onUpdate) { _onUpdate = onUpdate; }
    void setScrollbarUpdate(const Callback<>& onUpdate) { _onScrollbarUpdate = onUpdate; }

    void setContentPosition(double position);
    // For an index out of range nothing happens, and `onComplete` does not run.
    void scrollToElementByIndex(int index, double animTime = 0.3, const Callback<>& onComplete = {});
    void scrollToNextElement(double animTime = 0.3, const Callback<>& onComplete = {});
    void scrollToPreviousElement(double animTime = 0.3, const Callback<>& onComplete = {});
    // To either end, evenly; a negative time means at SCROLL_PPS.
    void startScroll(bool toEnd = true, double time = -1, bool includeOffset = false);
    void stopScroll();

    bool scrollable() const { return getContentHeight() > getWindowHeight(); }
    // 0 at the start, 1 at the end.
    double getPercentScrolled() const;
    // Of the content's origin, in viewport pixels.
    Point getContentPosition() const;
    // Lengths along: of the rows, of the rows with the end offset, and of the window.
    double getContentHeight() const { return _totalScrollLength; }
    double getScrollHeight() const { return _totalScrollLength + _endOffset; }
    double getWindowHeight() const { return isVertical() ? _scissorRect.height : _scissorRect.width; }
    const Rect& scrollScissorRect() const { return _scissorRect; }
    int scrollDirection() const { return _scrollDirection; }
    // What holds the items, and moves.
    const Ref<GlimElementContainer>& scrollContainer() const { return _content; }

    // The window follows the container wherever it moves, and taps outside it do not reach the items.
    void render(const Matrix& modelView, double parentAlpha) override;
    Ref<GlimElement> handleMouseEvent(MouseEvent& event, double localX, double localY) override;

protected:
    // Shifts the window, with the list in it.
    void placeWindow(Point origin) { _window->setPosition(origin); }

private:
    bool isVertical() const { return _scrollDirection == SCROLL_VERTICAL; }
    double along(Point point) const { return isVertical() ? point.y : point.x; }
    double across(Point point) const { return isVertical() ? point.x : point.y; }
    Point fromAxes(double alongValue, double acrossValue) const;
    bool holds(const Item& item) const { return item && item->parent() == _content.get(); }
    double scrollRange() const { return getScrollHeight() - getWindowHeight(); }

    Item add(const Item& item);
    void place(const Item& item);
    void resetLayout();
    void layOutAgain();
    void onScrolled();
    Rect windowOnScreen() const;

    // Puts the content just past the window's far edge, and gives the position at which it is to land.
    int prepareFlyIn();
    double farEdge() const { return along(_scissorRect.bottomRight()); }
    Callback<> landing(const Callback<>& onComplete);
    void stopFlying();

    Rect _scissorRect;
    int _scrollDirection;
    int _numPartitions;
    WeakRef<GlimElement> _touchSource;
    Ref<GlimElementContainer> _window;
    Ref<GlimElementContainer> _content;

    int _contentAlignment = ALIGN_CENTER;
    int _contentAlignmentMargin = 0;
    int _startOffset = 0;
    int _endOffset = 0;
    // Where each item's row begins.
    std::vector<double> _contentPositions;
    int _contentCursor = 0;
    double _totalScrollLength = 0;
    // Where the next item goes.
    double _nextAlong = 0;
    double _nextAcross = 0;
    int _currentPartition = 0;

    bool _allowTouch = true;
    bool _scrollInitted = false;
    std::vector<double> _snapPoints;
    WeakRef<GenericEaser> _inOutAnim;
    // The notches of a herky-jerky fly-in, which cleanup cancels.
    Callback<> _onNotch;
    Callback<> _onUpdate;
    Callback<> _onScrollbarUpdate;
};
