// The window and its GPU context, through SDL.
#include "platform/Window.h"

#include "base/Numbers.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/WindowPixels.h"
#include "platform/WindowStacking.h"
#include "platform/gpu/Context.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The shape of the window that the game chooses for itself, and how much of the display it may take.
constexpr int DEFAULT_WIDTH = 1365;
constexpr int DEFAULT_HEIGHT = 768;
constexpr double DISPLAY_SHARE = 0.85;
// The threads that the software renderer is given, unless the player says otherwise.
constexpr const char* SOFTWARE_RENDERER_THREADS = "4";

bool onDisplay = false;

[[noreturn]] void fail(const std::string& what) {
    throw WindowError(what + ": " + SDL_GetError());
}

bool hasDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

SDL_Point defaultSize() {
    SDL_Rect room;
    if (!hasDisplay() || SDL_GetDisplayUsableBounds(0, &room) != 0) return {DEFAULT_WIDTH, DEFAULT_HEIGHT};
    const double scale = DISPLAY_SHARE * std::min(1.0 * room.w / DEFAULT_WIDTH, 1.0 * room.h / DEFAULT_HEIGHT);
    return {roundToInt(DEFAULT_WIDTH * scale), roundToInt(DEFAULT_HEIGHT * scale)};
}

Device::Screen measureScreen(SDL_Window* window, double pixelsPerPoint) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (!onDisplay || SDL_GetDesktopDisplayMode(display, &mode) != 0) return {stageWidth(), stageHeight(), 0};
    float dpi = 0;
    SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr);
    return {roundToInt(mode.w * pixelsPerPoint), roundToInt(mode.h * pixelsPerPoint), dpi};
}

// Asks the window's surface to keep its picture through a swap. Of the ways to bring only what changed to a window,
// this is the one that the software renderer's window offers; it has neither the age of a buffer nor partial updates,
// and the swap itself sends the whole window to the display.
bool keepPictureThroughSwaps() {
    // The offscreen driver draws into a pbuffer, which a swap leaves as it is.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") return true;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    if (eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) != EGL_TRUE) return false;
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}

} // namespace

Window::Window(const std::string& title, int width, int height, Mode mode) {
    try {
        open(title, width, height, mode);
    } catch (...) {
        close();
        throw;
    }
}

Window::~Window() {
    close();
}

void Window::open(const std::string& title, int width, int height, Mode mode) {
    const bool offscreen = mode == Mode::Offscreen;
    const bool driverWasChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (offscreen) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Mesa's software renderer starts a thread for every core and wakes them all for each pass, however little it
    // draws: with a few, the game's frames keep their pace for far less of the machine. A choice of the player's own
    // stands; no other driver reads it.
    SDL_setenv("LP_NUM_THREADS", SOFTWARE_RENDERER_THREADS, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("There is no display to open a window on");
    onDisplay = hasDisplay();
    if (!onDisplay && !offscreen && !driverWasChosen) throw WindowError("There is no display to open a window on.");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr size : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(size, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    SDL_Point size = width > 0 && height > 0 ? SDL_Point{width, height} : defaultSize();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (SDL_DisplayMode desktop; mode == Mode::Fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        size = {desktop.w, desktop.h};
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!_window) fail("The window could not be opened with OpenGL ES 2");
    if (!offscreen) raiseBoxesOfOtherLaunches(_window);

    SDL_Point points;
    SDL_Point pixels;
    SDL_GetWindowSize(_window, &points.x, &points.y);
    SDL_GL_GetDrawableSize(_window, &pixels.x, &pixels.y);
    const double pixelsPerPoint = 1.0 * pixels.x / points.x;
    if (offscreen) {
        setStageSize(size.x, size.y);
    } else {
        const StageSize stage = stageForWindow(size.x * pixelsPerPoint, size.y * pixelsPerPoint);
        setStageSize(stage.width, stage.height);
    }
    Device::setScreen(measureScreen(_window, pixelsPerPoint));
    createContext();
}

void Window::close() {
    destroyContext();
    if (_window) SDL_DestroyWindow(std::exchange(_window, nullptr));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    onDisplay = false;
}

void Window::createContext() {
    _context = SDL_GL_CreateContext(_window);
    if (!_context) fail("This machine's graphics driver offers no OpenGL ES 2");
    SDL_GL_SetSwapInterval(1);
    _keepsPicture = keepPictureThroughSwaps();
    try {
        gpu::attachContext();
    } catch (const gpu::GpuError& error) {
        throw WindowError(error.what());
    }
    _pixels = WindowPixels::open(_window);
}

void Window::destroyContext() {
    if (!_context) return;
    _pixels.reset();
    gpu::detachContext();
    SDL_GL_DeleteContext(std::exchange(_context, nullptr));
}

bool Window::isOnDisplay() {
    return onDisplay;
}

namespace {

void endOwnGroup(int) {
    kill(0, SIGKILL);
}

// The toolkit shows a box from a process that it starts for it, which would stay on the screen after the launch that
// asked for it had ended. So the box is asked for by a process of the launch's own that leads a group of its own, the
// toolkit's among it, and ends that group as soon as the launch ends, however it ends.
void showBoxForAsLongAsTheLaunch(const std::string& title, const std::string& text) {
    const pid_t launch = getpid();
    const pid_t shower = fork();
    if (shower < 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
        return;
    }
    if (shower == 0) {
        setpgid(0, 0);
        std::signal(SIGTERM, &endOwnGroup);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != launch) endOwnGroup(0);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
        _exit(0);
    }
    while (waitpid(shower, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void Window::showFailure(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Someone who started the game from a terminal has read it there.
    if (!isatty(STDERR_FILENO)) showBoxForAsLongAsTheLaunch(title, text);
}

void Window::refitStage() {
    if (!onDisplay || !_window) return;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width < 1 || height < 1) return;
    // The stage that a launch in a window of this size has, so that what is drawn for it is as sharp; one that differs
    // from the stage of now by a pixel of rounding alone leaves it.
    const StageSize stage = stageForWindow(width, height);
    if (std::abs(stage.width - stageWidth()) > 1 || std::abs(stage.height - stageHeight()) > 1) {
        resizeStage(stage.width, stage.height);
    }
}

Rect Window::fitStage(int width, int height) {
    const double scale = std::min(1.0 * width / stageWidth(), 1.0 * height / stageHeight());
    const double fittedWidth = roundHalfUp(stageWidth() * scale);
    const double fittedHeight = roundHalfUp(stageHeight() * scale);
    return {std::floor((width - fittedWidth) / 2), std::floor((height - fittedHeight) / 2), fittedWidth, fittedHeight};
}

Point Window::toStage(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    const Rect stage = fitStage(std::max(width, 1), std::max(height, 1));
    return {(x - stage.x) * stageWidth() / stage.width, (y - stage.y) * stageHeight() / stage.height};
}

void Window::setIcon(int size, void* rgba) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba, size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void Window::present() {
    if (!gpu::isAvailable()) return;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (_pixels) {
        const Rect destination = fitStage(width, height);
        if (gpu::Texture* screen = gpu::screenAsWindowPicture(destination, width, height)) {
            _pixels->put(gpu::screenBoxesForWindow(destination, width, height, !_needsPicture), *screen);
        } else {
            bool kept = !_needsPicture;
            gpu::Texture& picture = _pixels->picture(width, height, kept);
            _pixels->put(gpu::copyScreenToWindow(destination, width, height, kept, &picture), picture);
        }
    } else {
        gpu::copyScreenToWindow(fitStage(width, height), width, height, _keepsPicture && !_needsPicture);
        SDL_GL_SwapWindow(_window);
    }
    _needsPicture = false;
}

} // namespace platform
