// The pointer and key events of the display list. They bubble from their origin up to the stage.
#pragma once

#include "base/Event.h"
#include "base/Geometry.h"

namespace clips {

class DisplayObject;

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    // Follows a MOUSE_UP on the object that had the MOUSE_DOWN.
    static constexpr const char* CLICK = "click";

    using Event::Event;

    // The object under the pointer; the stage itself when there is none.
    WeakRef<DisplayObject> origin;
    double stageX = 0;
    double stageY = 0;
    // In the origin's space.
    double localX = 0;
    double localY = 0;
    bool buttonDown = false;
};

class KeyEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr int BACKSPACE = 8;

    KeyEvent(std::string eventType, int key, int character = 0)
        : Event(std::move(eventType))
        , keyCode(key)
        , charCode(character) {}

    int keyCode;
    // The character that the key produces, or 0.
    int charCode;
    bool ctrlKey = false;
};

// Plain events that bubble from the object that gains or loses the keyboard.
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";

} // namespace clips
