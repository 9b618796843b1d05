// Kinetic scrolling for any element: it follows a drag, glides on, springs back at its ends and can snap.
#pragma once

#include "glimmet/elements/GlimElement.h"

// The position is the element's y, or x, in its parent: 0 at the start and negative further on. The element owns its
// scroller; on one without, these calls do nothing.
namespace TouchScroll {

struct Options {
    // Whose presses start a drag; the scrolled element itself when empty.
    Ref<GlimElement> eventSource{};
    // The position may have changed.
    Callback<> onUpdate{};
    bool horizontal = false;
    // Negative positions to come to rest on. Looping repeats them without end, in both directions.
    std::vector<double> snapPoints{};
    bool snapCanLoop = true;
    // The element has come to rest.
    Callback<> onScrollComplete{};
};

// Both lengths are along the axis. Replaces any scroller that the element has.
void setTouchScroll(const Ref<GlimElement>& obj, double windowHeight, double contentHeight, Options options = {});
void clearTouchScroll(const Ref<GlimElement>& obj);

void setContentHeight(const Ref<GlimElement>& obj, double contentHeight);
// Goes there at once, and snaps.
void setContentPosition(const Ref<GlimElement>& obj, double position);
// A press, StopAutoScroll or another automatic scroll ends it early, and still runs `onComplete`.
void AutoScrollContentTo(const Ref<GlimElement>& obj, double position, double scrollTime = 1, bool ease = true,
                         const Callback<>& onComplete = {});
void StopAutoScroll(const Ref<GlimElement>& obj);

// While paused it ignores the pointer; what is moving goes on.
void pauseTouchScroll(const Ref<GlimElement>& obj);
void resumeTouchScroll(const Ref<GlimElement>& obj);
void enableBoundCheck(const Ref<GlimElement>& obj, bool enable);
void setUpdateFunction(const Ref<GlimElement>& obj, const Callback<>& onUpdate);

} // namespace TouchScroll
