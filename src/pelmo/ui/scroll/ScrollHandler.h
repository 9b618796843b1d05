// The physics behind TouchScroll. It counts in frames, not seconds, and goes on while the game is paused.
#pragma once

#include "base/Subscription.h"
#include "pelmo/ui/scroll/TouchScroll.h"

#include <optional>

class GenericEaser;
class MouseEvent;

class ScrollHandler : public RefCounted {
public:
    // The element keeps it alive until `clear`.
    ScrollHandler(const Ref<GlimElement>& element, int windowHeight, int contentHeight, TouchScroll::Options options);
    // Empty for an element without one.
    static Ref<ScrollHandler> of(const Ref<GlimElement>& element);

    void resize(int contentHeight);
    void jumpTo(double target);
    void autoScrollTo(double target, double seconds, bool ease, const Callback<>& onComplete);
    void stopAutoScroll();
    void clear();

    bool paused = false;
    bool boundCheck = true;
    Callback<> onUpdate;

private:
    void onPress();
    void onMove(const platform::PointerEvent& event);
    void onRelease();
    // The wheel and the page keys, as a desktop player scrolls.
    void onWheel(MouseEvent& event);
    void onPage(MouseEvent& event);
    void scrollBy(double distance);
    void onFrame();
    // Pulls towards a bound or a snap position. True on arrival.
    bool settle();
    void onAutoScrollEnded();

    double position() const;
    void setPosition(double position);
    void moveBy(double delta);
    double pointerPosition() const;
    double lowerBound() const;
    void selectSnap(bool animated);
    double closestSnap(double target) const;

    WeakRef<GlimElement> _element;
    WeakRef<GlimElement> _eventSource;
    // The element's hold on this handler, a listener that keeps it alive.
    Listener _anchor;
    Subscription _anchoring;
    int _windowHeight;
    int _contentHeight;
    bool _horizontal;
    Callback<> _onScrollComplete;

    // Pressed, and not yet dragged far enough.
    bool _pressed = false;
    bool _dragging = false;
    int _pressPos = 0;
    int _lastPos = 0;
    int _lastFramePos = 0;
    // Units a frame, and what is left of it after each.
    double _velocity = 0;
    double _drag;

    // Descending.
    std::vector<double> _snapPoints;
    bool _snapCanLoop;
    bool _snapDue = false;
    std::optional<double> _snapDestination;

    WeakRef<GenericEaser> _autoScroll;
    Subscription _press;
    Subscription _wheel;
    Subscription _page;
    // Where the wheel's turns so far lead, while their scroll runs.
    std::optional<double> _wheelDestination;
    Subscription _frames;
    Subscription _moving;
    Subscription _releasing;
};
