// The game's one window, with its GPU context. Opening it fixes the stage size.
#pragma once

#include "base/Geometry.h"

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

class WindowPixels;

// Says why there is no window.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    enum class Mode { Windowed, Fullscreen, Offscreen };

    // A size of 0 suits the display. Throws WindowError, also when the machine has no usable GPU.
    Window(const std::string& title, int width, int height, Mode mode);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window is open on a real display.
    static bool isOnDisplay();
    // Tells the player why the game cannot start: on standard error, and in a box where there is a display.
    static void showFailure(const std::string& title, const std::string& text);

    // A square picture, four bytes a pixel.
    void setIcon(int size, void* rgba);

    // Turns what the player did into the application's events.
    void pollEvents();
    // Returns once the player or the window has an event for pollEvents, or when that many milliseconds have passed.
    void waitForEvents(double milliseconds);
    // Shows the stage as last drawn, scaled to fit.
    void present();
    // Whether the window has lost its picture, or changed its size, since the last present.
    bool needsPicture() const { return _needsPicture; }

private:
    void open(const std::string& title, int width, int height, Mode mode);
    void close();
    void createContext();
    void destroyContext();
    void handle(const SDL_Event& event);
    // A window of another size gets the stage that a launch at that size would, laid out and drawn as at launch.
    void refitStage();
    // Where the stage lies in an area of that size.
    static Rect fitStage(int width, int height);
    Point toStage(int x, int y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _needsPicture = true;
    // Whether what the window shows stays in its buffer through a swap, so that a frame need bring only its damage.
    bool _keepsPicture = false;
    // Where the window is given only the boxes that changed, in place of a swap of the whole.
    std::unique_ptr<WindowPixels> _pixels;
};

} // namespace platform
