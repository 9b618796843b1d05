// Steps the game, feeds it input and watches its log.
#include "drive/session/Session.h"

#include "drive/session/Scene.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/app/Shell.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvents.h"
#include "platform/Options.h"
#include "platform/Random.h"
#include "platform/clips/Bitmap.h"
#include "platform/gpu/Gpu.h"

#include <algorithm>

namespace drive {

using namespace platform;

namespace {

// The drawing code runs this often, with the screen turned off, so that a fault in it still fails the run.
constexpr int FRAMES_PER_RENDER = 20;
// How long a finger stays down.
constexpr int TAP_FRAMES = 3;

int framesIn(double seconds) {
    return roundToInt(seconds * frameRate());
}

} // namespace

Session::Session(const Settings& settings)
    : _logSubscription(Log::subscribe([this](Log::Level level, const std::string& text) { record(level, text); })) {
    Options& chosen = options();
    if (chosen.dataDir.empty()) chosen.dataDir = _dataDir.emplace().path();
    if (chosen.locale.empty()) chosen.locale = "en-US";
    if (chosen.width == 0) std::tie(chosen.width, chosen.height) = std::pair(stageWidth(), stageHeight());
    Clock::useVirtual();
    Random::seed(static_cast<uint64_t>(settings.seed));
    Shell::DevelopmentServer = true;
    _shell = make<Shell>(settings.noGpu    ? Shell::Display::None
                         : settings.window ? Shell::Display::Window
                                           : Shell::Display::Offscreen);
    // Checking the frames drawn by their damage draws every frame of its part on the screen.
    if (FrameLoop::checksDamage()) {
        const auto [part, parts] = FrameLoop::damageCheckPart();
        _damagePart = DamagePart{part, parts};
    }
    gpu::setDamageCheck(_damagePart.has_value());
    gpu::setScreenDrawing(_damagePart.has_value());
}

// A run that fails leaves by its exception, and its threads end all the same, before the data folder goes.
Session::~Session() {
    _shell->stopThreads();
}

void Session::step(int frames) {
    for (; frames > 0; --frames) {
        if (isQuitting()) throw Failure("the game has quit");
        if (_frameRunner) {
            _frameRunner();
            ++_frame;
        } else {
            FrameLoop::update();
            bool draws = ++_frame % FRAMES_PER_RENDER == 0;
            if (_damagePart) {
                const bool own = !_damageUnchecked && _damagePart->draws(_frame);
                draws = draws || own;
                gpu::setScreenDrawing(own);
                gpu::setDamageCheck(own && _damagePart->compares(_frame));
            }
            if (draws && isActive()) FrameLoop::draw();
        }
        if (!_watched.empty()) lookForWatched();
        checkLog();
    }
}

int Session::stepPaced(int frames) {
    const bool wasDrawing = gpu::isScreenDrawing();
    gpu::setScreenDrawing(true);
    FrameLoop::Pacing pacing;
    int pictures = 0;
    for (; frames > 0; --frames) {
        if (isQuitting()) throw Failure("the game has quit");
        FrameLoop::update();
        ++_frame;
        pacing.updated();
        if (isActive() && pacing.draw()) ++pictures;
        if (!_watched.empty()) lookForWatched();
        checkLog();
    }
    gpu::setScreenDrawing(wasDrawing);
    return pictures;
}

void Session::wait(double seconds) {
    step(framesIn(seconds));
}

bool Session::waitUntil(const std::function<bool()>& condition, double seconds) {
    for (int left = framesIn(seconds); !condition(); --left) {
        if (left <= 0) return false;
        step();
    }
    return true;
}

void Session::tap(Point position) {
    movePointer(position);
    pressPointer(position);
    step(isQuitting() ? 0 : TAP_FRAMES);
    releasePointer(position);
    step(isQuitting() ? 0 : 1);
}

void Session::drag(Point from, Point to, double seconds) {
    movePointer(from);
    pressPointer(from);
    const int frames = std::max(1, framesIn(seconds));
    for (int frame = 1; frame <= frames; ++frame) {
        step();
        movePointer(Point::lerp(from, to, 1.0 * frame / frames));
    }
    step();
    releasePointer(to);
    step();
}

void Session::pressKey(int keyCode) {
    sendKey({KEY_DOWN, keyCode});
    sendKey({KEY_UP, keyCode});
    step();
}

void Session::runInRealTime(double seconds) {
    const bool wasDrawing = gpu::isScreenDrawing();
    gpu::setScreenDrawing(true);
    _shell->runFor(seconds * 1000);
    gpu::setScreenDrawing(wasDrawing);
    checkLog();
}

void Session::skip(double seconds) {
    Clock::advance(seconds * 1000);
    step();
}

Ref<clips::Bitmap> Session::picture() {
    const bool wasDrawing = gpu::isScreenDrawing();
    gpu::setScreenDrawing(true);
    FrameLoop::draw();
    gpu::setScreenDrawing(wasDrawing);
    gpu::setRenderTarget(nullptr);
    const Ref<clips::Bitmap> bitmap = make<clips::Bitmap>(stageWidth(), stageHeight(), false);
    // A window is opaque, whatever blending left in the alpha channel.
    std::ranges::transform(gpu::readPixels(), bitmap->pixels().begin(),
                           [](uint32_t pixel) { return pixel | 0xFF000000; });
    return bitmap;
}

void Session::savePicture(const Path& pngFile) {
    Files::write(pngFile, picture()->encodePng());
}

void Session::watch(const std::string& pattern) {
    _watched[pattern];
    lookForWatched();
}

int Session::timesSeen(const std::string& pattern) const {
    const auto found = _watched.find(pattern);
    return found == _watched.end() ? 0 : static_cast<int>(found->second.size());
}

void Session::lookForWatched() {
    const Scene scene;
    for (auto& [pattern, seen] : _watched) {
        const Element* element = scene.find(pattern);
        if (element && std::ranges::find(seen, element->object) == seen.end()) seen.push_back(element->object);
    }
}

void Session::allowInLog(std::string text) {
    const std::lock_guard lock(_logMutex);
    // The log is checked after every frame and command, so what waits here was logged by the launch itself, on a
    // thread of its own such as the server's, before the script's first line could allow it.
    std::erase_if(_faults, [&](const std::string& fault) { return Text::contains(fault, text); });
    _allowed.push_back(std::move(text));
}

void Session::allowWarnings() {
    const std::lock_guard lock(_logMutex);
    _faultLevel = Log::Level::Error;
}

void Session::record(Log::Level level, const std::string& text) {
    const std::lock_guard lock(_logMutex);
    if (level < _faultLevel) return;
    if (std::ranges::none_of(_allowed, [&](const std::string& part) { return Text::contains(text, part); })) {
        _faults.push_back(text);
    }
}

void Session::checkLog() {
    const std::lock_guard lock(_logMutex);
    if (!_faults.empty()) throw Failure("unexpected in the log: " + Text::join(std::exchange(_faults, {}), "\n"));
}

void Session::finish() {
    FrameLoop::finish();
    // The server opens its data on a thread of its own, which may fail after a short script's last frame.
    _shell->stopThreads();
    checkLog();
}

} // namespace drive
