// A Linux desktop, as the game sees it.
#include "platform/Device.h"
#include "base/Immortal.h"

#include "base/Log.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <malloc.h>

namespace platform::Device {

namespace {

// The screen is measured when a window opens, and kept.
Screen currentScreen;

// What the game has asked of the desktop.
struct Seen {
    std::vector<std::string> urls;
    // Stands for the desktop's clipboard when there is no display.
    std::string ownClipboard;
};

Seen& seen() {
    return immortal<Seen>();
}

utsname system() {
    utsname names{};
    uname(&names);
    return names;
}

} // namespace

const Screen& screen() {
    return currentScreen;
}

void setScreen(const Screen& screen) {
    currentScreen = screen;
}

std::string operatingSystem() {
    const utsname names = system();
    return fmt::format("{} {}", names.sysname, names.release);
}

std::string model() {
    const utsname names = system();
    return fmt::format("{} {}", names.sysname, names.machine);
}

std::string description() {
    return fmt::format("{}, {}x{} at {:.0f} dpi, {}", operatingSystem(), screen().width, screen().height, screen().dpi,
                       gpu::driverInfo());
}

uint64_t memoryInUse() {
    uint64_t reservedPages = 0;
    uint64_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> reservedPages >> residentPages;
    return residentPages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void releaseFreeMemory() {
    malloc_trim(0);
}

bool openUrl(const std::string& url) {
    // Links come from the server, and the desktop would also run a file or another program's scheme.
    const std::string lower = Text::asciiLower(url);
    if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("mailto:")) {
        Log::info("Not opening " + url);
        return false;
    }
    seen().urls.push_back(url);
    return !Window::isOnDisplay() || SDL_OpenURL(url.c_str()) == 0;
}

bool openPackagedPage(const std::string& name) {
    const std::optional<Path> page = Files::resolveInside(Files::packagedDir(), name);
    if (!page || !Files::exists(*page)) return false;
    seen().urls.push_back("file://" + Text::replaceAll(Text::urlEncode(page->string()), "%2F", "/"));
    return !Window::isOnDisplay() || SDL_OpenURL(seen().urls.back().c_str()) == 0;
}

const std::vector<std::string>& openedUrls() {
    return seen().urls;
}

std::string clipboardText() {
    if (!Window::isOnDisplay()) return seen().ownClipboard;
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void setClipboardText(const std::string& text) {
    seen().ownClipboard = text;
    if (Window::isOnDisplay()) SDL_SetClipboardText(text.c_str());
}

} // namespace platform::Device
