// Fixtures for code that needs time, files or the GPU.
#include "support/PlatformFixture.h"

#include "base/Numbers.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/Options.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

using namespace platform;

PlatformFixture::PlatformFixture() {
    Files::setDataDir(dataDir());
    Clock::useVirtual();
    Random::seed(1);
    options().locale = "en-US";
    gpu::useNullDevice();
}

// The body runs after a derived fixture has gone, GpuFixture's window included, but before
// _dataDir is destroyed, so the stores close while their folder still exists.
PlatformFixture::~PlatformFixture() {
    Http::setResponder(nullptr);
    ObjectStore::closeAll();
    Clock::useReal();
    // Faults that the test injected end with it, and the count of writes starts again.
    Files::failWrites(0, false);
    Files::fillDisk(0);
}

void PlatformFixture::stepFrames(int count) {
    for (int frame = 0; frame < count; ++frame) FrameLoop::update();
}

void PlatformFixture::advanceSeconds(double seconds) {
    // Rounds to whole frames: at 60 frames a second, 0.7 seconds are 42 frames.
    stepFrames(roundToInt(seconds * frameRate()));
}

void PlatformFixture::skipSeconds(double seconds) {
    // The clock takes milliseconds, and the whole gap passes before the one frame that follows.
    Clock::advance(seconds * 1000);
    stepFrames();
}

bool PlatformFixture::runUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the first frame and again after each one: with two frames
    // allowed it is tested up to three times, and one that already holds costs no frame.
    for (int left = roundToInt(seconds * frameRate()); !condition(); --left) {
        if (left <= 0) return false;
        stepFrames();
    }
    return true;
}

void PlatformFixture::drawFrame() {
    FrameLoop::draw();
}

void PlatformFixture::tap(double x, double y) {
    pressPointer({x, y});
    stepFrames();
    releasePointer({x, y});
    stepFrames();
}

void PlatformFixture::pressKey(int keyCode) {
    // Unlike tap, this runs no frame; the caller steps.
    sendKey({KEY_DOWN, keyCode});
    sendKey({KEY_UP, keyCode});
}

GpuFixture::GpuFixture(int stageWidth, int stageHeight, Window::Mode mode)
    : _window(std::make_unique<Window>("Test", stageWidth, stageHeight, mode)) {}

GpuFixture::~GpuFixture() = default;

uint32_t GpuFixture::pixelAt(int x, int y) {
    gpu::setRenderTarget(nullptr);
    // Pixels lie row by row: on a stage 1024 wide, (3, 2) is index 2051.
    const int index = y * stageWidth() + x;
    return gpu::readPixels().at(static_cast<size_t>(index));
}
