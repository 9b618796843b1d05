// Raises the boxes of other launches over the game's window, through X.
#include "platform/WindowStacking.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <string_view>

namespace platform {

namespace {

// A box may close while it is looked at; what is asked of it then fails, and is let go.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// Whether a window of the display's top is a dialog of that title. A window manager puts the windows of its clients
// in frames of its own, which are neither: there the manager stacks them.
// A property of a window as bytes, empty where it has none.
std::string property(Display* display, ::Window window, Atom name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format, &items, &left,
                           &value) != Success ||
        !value) {
        return {};
    }
    // Xlib hands items of 32 bits as longs.
    const unsigned long size = format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8);
    std::string bytes(reinterpret_cast<const char*>(value), items * size);
    XFree(value);
    return bytes;
}

// Whether a window of the display's top is a dialog of that title. A window manager puts the windows of its clients
// in frames of its own, which are neither: there the manager stacks them.
bool isBoxOf(Display* display, ::Window window, std::string_view title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.override_redirect) {
        return false;
    }
    if (property(display, window, XA_WM_NAME) != title) return false;
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const std::string type = property(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False));
    return type.size() == sizeof(long) && *reinterpret_cast<const long*>(type.data()) == static_cast<long>(dialog);
}

} // namespace

void raiseBoxesOfOtherLaunches(SDL_Window* window) {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    // Every box mapped before the window is among the children now; one mapped after lies on top of it anyway.
    XSync(display, False);
    const auto handler = XSetErrorHandler(&ignoreError);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        const char* title = SDL_GetWindowTitle(window);
        for (unsigned index = 0; index < count; ++index) {
            if (children[index] != info.info.x11.window && isBoxOf(display, children[index], title)) {
                XRaiseWindow(display, children[index]);
            }
        }
        if (children) XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(handler);
}

} // namespace platform
