// The state of the running application.
#include "platform/App.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/gpu/Gpu.h"

namespace platform {

namespace {

struct Application : EventDispatcher {
    int stageWidth = 1024;
    int stageHeight = 768;
    double frameRate = 60;
    bool active = true;
    bool quitting = false;
};

Application& state() {
    return immortal<Application>();
}

} // namespace

EventDispatcher& app() {
    return state();
}

int stageWidth() {
    return state().stageWidth;
}

int stageHeight() {
    return state().stageHeight;
}

void setStageSize(int width, int height) {
    state().stageWidth = width;
    state().stageHeight = height;
}

void resizeStage(int width, int height) {
    if (width == stageWidth() && height == stageHeight()) return;
    setStageSize(width, height);
    gpu::fitScreenToStage();
    app().dispatchEvent(Event(STAGE_RESIZED));
}

double frameRate() {
    return state().frameRate;
}

void setFrameRate(double framesPerSecond) {
    if (framesPerSecond > 0) state().frameRate = framesPerSecond;
}

bool isActive() {
    return state().active;
}

void setActive(bool active) {
    if (std::exchange(state().active, active) == active) return;
    const char* type = active ? ACTIVATE : DEACTIVATE;
    Log::guarded(type, [type] { app().dispatchEvent(type); });
}

void quit() {
    state().quitting = true;
}

bool isQuitting() {
    return state().quitting;
}

} // namespace platform
