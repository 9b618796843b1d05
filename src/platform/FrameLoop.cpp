// The order of a frame, and its pace.
#include "platform/FrameLoop.h"

#include "base/Log.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/ObjectStore.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace platform::FrameLoop {

namespace {

// Game time is counted in frames, so a slow GPU or display costs pictures, not updates: down to one picture in this
// many. Time lost beyond that, as to a long load, is not made up.
constexpr int MAX_UPDATES_PER_PICTURE = 4;

using Pace = std::chrono::steady_clock;

double frameMilliseconds() {
    return 1000 / frameRate();
}

void announce(const char* type) {
    Log::guarded(type, [type] { app().dispatchEvent(type); });
}

} // namespace

void run(Window& window) {
    gpu::setDamageCheck(checksDamage());
    runFor(window, INFINITY);
    finish();
}

// Paced by the machine's clock, which a virtual game clock, as in a measured run, does not move.
void runFor(Window& window, double milliseconds) {
    const auto now = [] { return std::chrono::duration<double, std::milli>(Pace::now().time_since_epoch()).count(); };
    const double end = now() + milliseconds;
    double nextFrame = now();
    while (!isQuitting() && now() < end) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(nextFrame - now()));
        window.pollEvents();
        int updates = 0;
        do {
            update();
            nextFrame += frameMilliseconds();
        } while (now() > nextFrame && ++updates < MAX_UPDATES_PER_PICTURE && !isQuitting());
        if (updates == MAX_UPDATES_PER_PICTURE) nextFrame = now();
        if (!isActive()) continue;
        // A picture that would not change is neither drawn nor shown again, unless the window lost it.
        if (draw() || window.needsPicture()) window.present();
    }
}

void update() {
    if (Clock::isVirtual()) Clock::advance(frameMilliseconds());
    // First, so that what was saved in the turn before is told on this one, whatever this turn brings.
    ObjectStore::deliverWrites();
    Http::pump();
    runDueCalls();
    announce(ENTER_FRAME);
}

bool draw() {
    if (!gpu::isAvailable()) return false;
    gpu::beginScreenFrame();
    // Of this and the stage's own, only the last is drawn.
    gpu::clear(0, 0, 0, 1);
    announce(RENDER);
    gpu::setRenderTarget(nullptr);
    announce(RENDER_OVERLAY);
    return gpu::endScreenFrame();
}

bool checksDamage() {
    const char* value = std::getenv("PELMO_DAMAGE_CHECK");
    return value && std::string_view(value) == "1";
}

void finish() {
    setActive(false);
    announce(EXITING);
    ObjectStore::flushAll();
}

} // namespace platform::FrameLoop
