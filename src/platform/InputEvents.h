// Pointer and key events, as platform::app() sends them, and the calls that feed them in.
#pragma once

#include "base/Event.h"
#include "base/Geometry.h"

#include <cstdint>

namespace platform {

// PointerEvents. A finger and the left mouse button are the same pointer; CLICK follows every MOUSE_UP.
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_WHEEL = "mouseWheel";
// KeyEvents. A held key repeats KEY_DOWN.
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
// A DataEvent<std::string> with the typed text.
inline constexpr const char* TEXT_INPUT = "textInput";

// The overlay listens with this priority, and stops the immediate propagation of the events that it takes.
inline constexpr int OVERLAY_INPUT_PRIORITY = 100;

class PointerEvent : public Event {
public:
    PointerEvent(std::string eventType, Point stagePosition, bool isDown = false)
        : Event(std::move(eventType))
        , position(stagePosition)
        , buttonDown(isDown) {}

    // In stage pixels.
    Point position;
    bool buttonDown;
    // Notches of the wheel, positive away from the player.
    double wheelDelta = 0;
};

// Letters and digits have the codes of their ASCII capitals.
namespace Key {
inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int SPACE = 32;
inline constexpr int PAGE_UP = 33;
inline constexpr int PAGE_DOWN = 34;
inline constexpr int END = 35;
inline constexpr int HOME = 36;
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
inline constexpr int DELETE = 46;
inline constexpr int BACKQUOTE = 192;
// Escape, on a keyboard.
inline constexpr int BACK = 16777238;
} // namespace Key

class KeyEvent : public Event {
public:
    KeyEvent(std::string eventType, int code)
        : Event(std::move(eventType))
        , keyCode(code) {}

    int keyCode;
    bool shiftKey = false;
    bool ctrlKey = false;
};

// Where the pointer was last seen, in stage pixels.
Point pointerPosition();
// How many presses, drags, releases, clicks, wheel turns, keys and texts have been sent, each of which the player
// waits to see answered; a move of the pointer with no button down is not counted.
uint64_t inputsToAnswer();

// The window and scripted runs feed input in through these. Listeners run at once.
void pressPointer(Point position);
void movePointer(Point position);
void releasePointer(Point position);
void turnWheel(double notches);
void sendKey(KeyEvent event);
void typeText(const std::string& text);

} // namespace platform
