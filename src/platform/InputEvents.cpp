// Follows the pointer and sends the input events.
#include "platform/InputEvents.h"
#include "base/Immortal.h"

#include "base/Log.h"
#include "platform/App.h"
#include "platform/Timer.h"
#include "platform/gpu/Gpu.h"

#include <cstdint>
#include <string_view>

namespace platform {

namespace {

struct Pointer {
    Point lastPosition;
    bool pointerDown = false;
    uint64_t answered = 0;
};

Pointer& pointer() {
    return immortal<Pointer>();
}

// Input that comes between a loss of the GPU and the turn that restores it waits for that turn, after which the
// stage can make what its handlers draw with.
template <typename AnyEvent>
void send(AnyEvent event) {
    if (gpu::isLost()) return post([event] { send(event); });
    Log::guarded(event.type, [&] { app().dispatchEvent(event); });
}

void sendPointer(const char* type, Point position) {
    pointer().lastPosition = position;
    // A move alone is not answered; a drag is.
    if (std::string_view(type) != MOUSE_MOVE || pointer().pointerDown) ++pointer().answered;
    send(PointerEvent(type, position, pointer().pointerDown));
}

} // namespace

Point pointerPosition() {
    return pointer().lastPosition;
}

uint64_t inputsToAnswer() {
    return pointer().answered;
}

void pressPointer(Point position) {
    pointer().pointerDown = true;
    sendPointer(MOUSE_DOWN, position);
}

void movePointer(Point position) {
    sendPointer(MOUSE_MOVE, position);
}

void releasePointer(Point position) {
    if (!std::exchange(pointer().pointerDown, false)) return;
    sendPointer(MOUSE_UP, position);
    sendPointer(CLICK, position);
}

void turnWheel(double notches) {
    ++pointer().answered;
    PointerEvent event(MOUSE_WHEEL, pointer().lastPosition, pointer().pointerDown);
    event.wheelDelta = notches;
    send(event);
}

void sendKey(KeyEvent event) {
    ++pointer().answered;
    send(event);
}

void typeText(const std::string& text) {
    ++pointer().answered;
    send(DataEvent<std::string>(TEXT_INPUT, text));
}

} // namespace platform
