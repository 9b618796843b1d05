// Gives an X window its pixels through shared memory.
#include "platform/WindowPixels.h"

#include "platform/gpu/Context.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <string_view>

namespace platform {

namespace {

bool attachFailed = false;

int noteFailure(Display* /*display*/, XErrorEvent* /*error*/) {
    attachFailed = true;
    return 0;
}

} // namespace

struct WindowPixels::X {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    size_t bytes = 0;

    ~X() {
        detach();
        if (gc) XFreeGC(display, gc);
    }

    void detach() {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (segment.shmaddr) shmdt(segment.shmaddr);
        attached = false;
        segment = {};
        bytes = 0;
    }

    // Room for a whole window of that size; the server's own errors, as on a display of another machine, say no.
    bool attach(size_t needed) {
        detach();
        segment.shmid = shmget(IPC_PRIVATE, needed, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        // Marked for removal at once, so that it goes with the last process that holds it, whatever ends this one.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (segment.shmaddr == reinterpret_cast<char*>(-1)) { // NOLINT
            segment = {};
            return false;
        }
        segment.readOnly = True;
        XSync(display, False);
        attachFailed = false;
        auto* const handler = XSetErrorHandler(noteFailure);
        const bool sent = XShmAttach(display, &segment) != 0;
        XSync(display, False);
        XSetErrorHandler(handler);
        attached = sent && !attachFailed;
        if (!attached) {
            detach();
            return false;
        }
        bytes = needed;
        return true;
    }
};

WindowPixels::WindowPixels(std::unique_ptr<X> x)
    : _x(std::move(x)) {}

WindowPixels::~WindowPixels() = default;

std::unique_ptr<WindowPixels> WindowPixels::open(SDL_Window* window) {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || !gpu::rendersInSoftware()) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    if (!XShmQueryExtension(x->display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    // Blue in the lowest byte of four, as the picture is read.
    XImage* probe = XShmCreateImage(x->display, x->visual, x->depth, ZPixmap, nullptr, &x->segment, 1, 1);
    if (!probe) return nullptr;
    const bool fits = probe->bits_per_pixel == 32 && probe->byte_order == LSBFirst && probe->red_mask == 0xFF0000 &&
                      probe->green_mask == 0xFF00 && probe->blue_mask == 0xFF;
    XDestroyImage(probe);
    if (!fits) return nullptr;
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    if (!x->gc || !x->attach(4)) return nullptr;
    return std::unique_ptr<WindowPixels>(new WindowPixels(std::move(x)));
}

bool WindowPixels::resize(int width, int height) {
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return _x->bytes >= needed || _x->attach(needed);
}

gpu::Texture& WindowPixels::picture(int width, int height, bool& kept) {
    if (!_picture || !_picture->isValid() || _picture->width() != width || _picture->height() != height) {
        _picture = make<gpu::Texture>(width, height, gpu::Texture::Use::RenderTarget);
        kept = false;
    }
    return *_picture;
}

void WindowPixels::put(std::span<const std::array<int, 4>> boxes, const gpu::Texture& picture) {
    if (!picture.isValid() || !resize(picture.width(), picture.height())) return;
    const int height = picture.height();
    size_t used = 0;
    for (const auto& box : boxes) {
        const size_t pixels = static_cast<size_t>(box[2]) * static_cast<size_t>(box[3]);
        // Boxes grown for a scaled window may overlap a little; past the room, the rest go in another round.
        if ((used + pixels) * 4 > _x->bytes) {
            XSync(_x->display, False);
            used = 0;
        }
        auto* const at = reinterpret_cast<uint32_t*>(_x->segment.shmaddr) + used; // NOLINT
        gpu::readWindowBox(picture, box, {at, pixels});
        XImage* image = XShmCreateImage(_x->display, _x->visual, _x->depth, ZPixmap,
                                        reinterpret_cast<char*>(at), // NOLINT
                                        &_x->segment, static_cast<unsigned>(box[2]), static_cast<unsigned>(box[3]));
        if (!image) continue;
        // X counts rows from the top.
        XShmPutImage(_x->display, _x->window, _x->gc, image, 0, 0, box[0], height - box[1] - box[3],
                     static_cast<unsigned>(box[2]), static_cast<unsigned>(box[3]), False);
        image->data = nullptr;
        XDestroyImage(image);
        used += pixels;
    }
    // The memory is written again by the next frame.
    XSync(_x->display, False);
}

} // namespace platform
