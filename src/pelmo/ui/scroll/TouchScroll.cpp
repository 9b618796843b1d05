// Kinetic scrolling for any element: each call goes to the element's ScrollHandler.
#include "pelmo/ui/scroll/TouchScroll.h"

#include "base/Numbers.h"
#include "pelmo/ui/scroll/ScrollHandler.h"

namespace TouchScroll {

using Element = const Ref<GlimElement>&;

// Clearing first leaves a single handler to answer `of`. Unlike the other calls, this one needs an
// element, because the constructor adds listeners to it.
void setTouchScroll(Element obj, double windowHeight, double contentHeight, Options options) {
    clearTouchScroll(obj);
    // The returned reference may be dropped: the constructor has already tied the handler's life
    // to the element.
    make<ScrollHandler>(obj, toInt(windowHeight), toInt(contentHeight), std::move(options));
}

void clearTouchScroll(Element obj) {
    // The local reference keeps the handler alive while `clear` gives up the element's hold on it.
    if (const auto handler = ScrollHandler::of(obj)) handler->clear();
}

void setContentHeight(Element obj, double contentHeight) {
    if (const auto handler = ScrollHandler::of(obj)) handler->resize(toInt(contentHeight));
}

void setContentPosition(Element obj, double position) {
    if (const auto handler = ScrollHandler::of(obj)) handler->jumpTo(position);
}

void AutoScrollContentTo(Element obj, double position, double scrollTime, bool ease, const Callback<>& onComplete) {
    if (const auto handler = ScrollHandler::of(obj)) handler->autoScrollTo(position, scrollTime, ease, onComplete);
}

void StopAutoScroll(Element obj) {
    if (const auto handler = ScrollHandler::of(obj)) handler->stopAutoScroll();
}

void pauseTouchScroll(Element obj) {
    if (const auto handler = ScrollHandler::of(obj)) handler->paused = true;
}

void resumeTouchScroll(Element obj) {
    if (const auto handler = ScrollHandler::of(obj)) handler->paused = false;
}

void enableBoundCheck(Element obj, bool enable) {
    // Turned on again with the content out of range, it makes the next frames spring the content
    // back.
    if (const auto handler = ScrollHandler::of(obj)) handler->boundCheck = enable;
}

void setUpdateFunction(Element obj, const Callback<>& onUpdate) {
    // Replaces the callback that came with the options.
    if (const auto handler = ScrollHandler::of(obj)) handler->onUpdate = onUpdate;
}

} // namespace TouchScroll
