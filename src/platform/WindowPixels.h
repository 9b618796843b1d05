// Gives an X window its pixels through memory that the X server shares, a rectangle at a time.
#pragma once

#include "base/Ref.h"
#include "platform/gpu/Gpu.h"

#include <array>
#include <memory>
#include <span>

struct SDL_Window;

namespace platform {

// Where GL draws on the CPU, swapping the window's buffers sends the whole window to the X server in every frame;
// this sends only the boxes that changed. The window's picture is kept in a texture of its size.
class WindowPixels {
public:
    // Null unless the window is on X, the context draws in software, and the X server shares memory with this process
    // in a format of four bytes a pixel.
    static std::unique_ptr<WindowPixels> open(SDL_Window* window);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // The window's picture at that size, made anew, and so lost, when the size or the context changed. Where the
    // screen fills the window pixel for pixel, the screen's own texture serves instead.
    gpu::Texture& picture(int width, int height, bool& kept);
    // Sends those boxes of a picture of the window's size, as copyScreenToWindow tells them, and waits until the server
    // has taken them.
    void put(std::span<const std::array<int, 4>> boxes, const gpu::Texture& picture);

private:
    struct X;
    explicit WindowPixels(std::unique_ptr<X> x);
    bool resize(int width, int height);

    std::unique_ptr<X> _x;
    Ref<gpu::Texture> _picture;
};

} // namespace platform
