// Follows the pointer and sends the input events.
#include "platform/InputEvents.h"

#include "base/Log.h"
#include "platform/App.h"

namespace platform {

namespace {

Point lastPosition;
bool pointerDown = false;

void send(Event&& event) {
    Log::guarded(event.type, [&] { app().dispatchEvent(event); });
}

void sendPointer(const char* type, Point position) {
    lastPosition = position;
    send(PointerEvent(type, position, pointerDown));
}

} // namespace

Point pointerPosition() {
    return lastPosition;
}

void pressPointer(Point position) {
    pointerDown = true;
    sendPointer(MOUSE_DOWN, position);
}

void movePointer(Point position) {
    sendPointer(MOUSE_MOVE, position);
}

void releasePointer(Point position) {
    if (!std::exchange(pointerDown, false)) return;
    sendPointer(MOUSE_UP, position);
    sendPointer(CLICK, position);
}

void turnWheel(double notches) {
    PointerEvent event(MOUSE_WHEEL, lastPosition, pointerDown);
    event.wheelDelta = notches;
    send(std::move(event));
}

void sendKey(KeyEvent event) {
    send(std::move(event));
}

void typeText(const std::string& text) {
    send(DataEvent<std::string>(TEXT_INPUT, text));
}

} // namespace platform
