// The order of a frame, and its pace.
#include "platform/FrameLoop.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <thread>
#include <utility>

namespace platform::FrameLoop {

namespace {

// Game time is counted in frames, so a slow GPU or display costs pictures, not updates: down to one picture in this
// many. Time lost beyond that, as to a long load, is not made up.
constexpr int MAX_UPDATES_PER_PICTURE = 4;
// Asleep in the background, the loop still turns once in this long with nothing due.
constexpr double LONGEST_SLEEP_MILLISECONDS = 3'600'000;
// A call due within this much of a frame's start falls due in that frame.
constexpr double DUE_ALLOWANCE_MILLISECONDS = 1e-3;
// For this many frames after a press, a drag, a key or a wheel turn, every frame is shown, ambient motion alone too:
// the answer to a tap may be a creature's of the map, or a button's that comes a moment later, and is never held back.
constexpr int FRAMES_ANSWERING_INPUT = 30;

using Pace = std::chrono::steady_clock;

double frameMilliseconds() {
    return 1000 / frameRate();
}

void announce(const char* type) {
    Log::guarded(type, [type] { app().dispatchEvent(type); });
}

struct GameDueTime {
    std::function<double()> of;
};

std::function<double()>& gameDueTime() {
    return immortal<GameDueTime>().of;
}

// The frames that an inactive application can sleep through before the one in which something falls due. Each
// update moves the clock on by a frame, and then runs what is due.
double framesToSleep() {
    const double wait = std::min(nextDueTime() - Clock::milliseconds(), LONGEST_SLEEP_MILLISECONDS);
    return std::max(0.0, std::ceil((wait - DUE_ALLOWANCE_MILLISECONDS) / frameMilliseconds()) - 1);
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
    Pacing pacing;
    while (!isQuitting() && now() < end) {
        double wake = nextFrame;
        if (isActive()) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(nextFrame - now()));
        } else {
            // Nothing is drawn in the background, and only what is due needs a turn.
            wake += framesToSleep() * frameMilliseconds();
            window.waitForEvents(std::min(wake, end) - now());
            // The frames slept through pass on a virtual clock as on the machine's.
            const double slept = std::floor((now() - nextFrame) / frameMilliseconds());
            if (slept > 0) {
                if (Clock::isVirtual()) Clock::advance(slept * frameMilliseconds());
                nextFrame += slept * frameMilliseconds();
            }
        }
        window.pollEvents();
        // Woken early, by the end of the run or by an event that left the application in the background.
        if (!isActive() && now() < wake) continue;
        int updates = 0;
        do {
            update();
            nextFrame += frameMilliseconds();
            pacing.updated();
        } while (now() > nextFrame && ++updates < MAX_UPDATES_PER_PICTURE && !isQuitting());
        if (updates == MAX_UPDATES_PER_PICTURE) nextFrame = now();
        if (!isActive()) continue;
        const bool drawn = pacing.draw();
        // A picture that would not change is neither drawn nor shown again, unless the window lost it.
        if (drawn || window.needsPicture()) window.present();
    }
}

Pacing::Pacing()
    : _framesSincePicture(FRAMES_PER_AMBIENT_PICTURE)
    , _framesSinceInput(FRAMES_ANSWERING_INPUT)
    , _inputsSeen(inputsToAnswer()) {}

void Pacing::updated() {
    ++_framesSincePicture;
    ++_framesSinceInput;
}

bool Pacing::draw() {
    if (const uint64_t inputs = inputsToAnswer(); inputs != std::exchange(_inputsSeen, inputs)) _framesSinceInput = 0;
    gpu::setAmbientHeld(_framesSincePicture < FRAMES_PER_AMBIENT_PICTURE &&
                        _framesSinceInput >= FRAMES_ANSWERING_INPUT);
    const bool drawn = FrameLoop::draw();
    gpu::setAmbientHeld(false);
    if (drawn) _framesSincePicture = 0;
    return drawn;
}

void setDueTime(std::function<double()> dueTime) {
    gameDueTime() = std::move(dueTime);
}

double nextDueTime() {
    if (Http::isBusy() || ObjectStore::hasWritesToDeliver()) return Clock::milliseconds();
    const double game = gameDueTime() ? gameDueTime()() : INFINITY;
    return std::min(platform::nextDueTime(), game);
}

void update() {
    if (Clock::isVirtual()) Clock::advance(frameMilliseconds());
    // First, so that what was saved in the turn before is told on this one, whatever this turn brings. What they do
    // may make what draws, so after a loss they wait for the posted call that brings the context back, as input does.
    const auto deliver = [] {
        ObjectStore::deliverWrites();
        Http::pump();
    };
    const bool lost = gpu::isLost();
    if (!lost) deliver();
    runDueCalls();
    if (lost && !gpu::isLost()) deliver();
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

std::pair<int, int> damageCheckPart() {
    const char* value = std::getenv("PELMO_DAMAGE_PART");
    if (!value || !*value) return {1, 1};
    int part = 0;
    int parts = 0;
    char end = 0;
    if (std::sscanf(value, "%d/%d%c", &part, &parts, &end) == 2 && part > 0 && part <= parts) return {part, parts};
    Log::warning(std::string("PELMO_DAMAGE_PART is not K/N with 0 < K <= N: ") + value);
    return {1, 1};
}

void finish() {
    setActive(false);
    announce(EXITING);
    ObjectStore::flushAll();
}

} // namespace platform::FrameLoop
