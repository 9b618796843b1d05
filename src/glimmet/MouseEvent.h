// A pointer event as the elements of the scene graph receive it.
#pragma once

#include "platform/InputEvents.h"

// One object goes to the leaf that was hit and then to each container above it: copy it to read it later.
class MouseEvent : public platform::PointerEvent {
public:
    static constexpr const char* MOUSE_DOWN = platform::MOUSE_DOWN;
    static constexpr const char* MOUSE_UP = platform::MOUSE_UP;
    static constexpr const char* CLICK = platform::CLICK;
    // Only after GlimStage::enableMouseOver.
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    // At the pointer, as a press is: a turn of the wheel, and Page Up or Page Down, whose wheelDelta is +1 or -1
    // pages. A list that scrolls by them sets the delta to 0, so that a list around it stays where it is.
    static constexpr const char* MOUSE_WHEEL = platform::MOUSE_WHEEL;
    static constexpr const char* PAGE_SCROLL = "pageScroll";

    using PointerEvent::PointerEvent;

    // In window pixels.
    double stageX() const { return position.x; }
    double stageY() const { return position.y; }

    // In the space of the element whose listeners are running.
    double localX = 0;
    double localY = 0;
};
