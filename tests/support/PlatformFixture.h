// Fixtures for code that needs time, files or the GPU.
#pragma once

#include "platform/Files.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A fresh data folder, the virtual clock, seed 1, English, and a GPU that draws nothing. All are in place before a
// derived fixture's constructor runs.
class PlatformFixture : public testing::Test {
public:
    static void stepFrames(int count = 1);
    // Frame by frame.
    static void advanceSeconds(double seconds);
    // Jumps ahead, as a sleeping device does, then runs one frame.
    static void skipSeconds(double seconds);
    // Steps until the condition holds; false when it still does not after that many virtual seconds.
    static bool runUntil(const std::function<bool()>& condition, double seconds = 30);
    // Draws, without stepping.
    static void drawFrame();

    // In stage pixels: a press, a frame, a release and another frame.
    static void tap(double x, double y);
    static void pressKey(int keyCode);

protected:
    PlatformFixture();
    ~PlatformFixture() override;

    const platform::Path& dataDir() const { return _dataDir.path(); }

private:
    platform::TemporaryFolder _dataDir;
};

// The same with a real GPU context, off screen.
class GpuFixture : public PlatformFixture {
public:
    // A pixel of the screen as last drawn: 0xAARRGGBB.
    static uint32_t pixelAt(int x, int y);

protected:
    explicit GpuFixture(int stageWidth = 1024, int stageHeight = 768,
                        platform::Window::Mode mode = platform::Window::Mode::Offscreen);
    ~GpuFixture() override;

    platform::Window& window() { return *_window; }

private:
    std::unique_ptr<platform::Window> _window;
};
