// The state of the running application.
#include "platform/App.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "platform/gpu/Gpu.h"

#include <algorithm>

namespace platform {

namespace {

// The shapes that the game lays itself out for: a window of a shape between them gets a stage of its own shape, and any
// other the nearer of them between bars. Beyond 16:9 the bars and dialogs keep the size that they have at 16:9, and
// the scenes' art fills the width.
constexpr double MIN_ASPECT = 4.0 / 3;
constexpr double MAX_ASPECT = 32.0 / 9;
// Keeps a full-screen picture inside one texture.
constexpr int MAX_STAGE_HEIGHT = 2160;
constexpr int MAX_STAGE_WIDTH = 3840;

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

StageSize stageForWindow(double width, double height) {
    const double aspect = std::clamp(width / height, MIN_ASPECT, MAX_ASPECT);
    height = std::min({height, width / aspect, 1.0 * MAX_STAGE_HEIGHT, MAX_STAGE_WIDTH / aspect});
    return {roundToInt(height * aspect), roundToInt(height)};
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
