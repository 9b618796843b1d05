// Turns SDL's events into the application's. SDL reports the first finger on a touch screen as the mouse.
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Several keys may share a code: Escape counts as Back, and the keypad's Enter as Enter.
constexpr std::pair<SDL_Keycode, int> NAMED_KEYS[] = {
    {SDLK_ESCAPE, Key::BACK},   {SDLK_AC_BACK, Key::BACK},        {SDLK_BACKSPACE, Key::BACKSPACE},
    {SDLK_TAB, Key::TAB},       {SDLK_RETURN, Key::ENTER},        {SDLK_KP_ENTER, Key::ENTER},
    {SDLK_SPACE, Key::SPACE},   {SDLK_PAGEUP, Key::PAGE_UP},      {SDLK_PAGEDOWN, Key::PAGE_DOWN},
    {SDLK_END, Key::END},       {SDLK_HOME, Key::HOME},           {SDLK_LEFT, Key::LEFT},
    {SDLK_UP, Key::UP},         {SDLK_RIGHT, Key::RIGHT},         {SDLK_DOWN, Key::DOWN},
    {SDLK_DELETE, Key::DELETE}, {SDLK_BACKQUOTE, Key::BACKQUOTE},
};

// A day. It fits an int, as the INFINITY that nextDueTime gives when nothing waits would not.
constexpr double MAX_WAIT_MILLISECONDS = 86'400'000;

// SDL names a letter key by its small letter, with or without Shift; the code is the capital's, so
// SDLK_c gives 'A' + 2 = 'C'. Keys outside the two ranges and the table have none.
std::optional<int> codeOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    for (const auto& [named, code] : NAMED_KEYS) {
        if (named == key) return code;
    }
    return std::nullopt;
}

void handleKey(const SDL_KeyboardEvent& key) {
    const std::optional<int> code = codeOf(key.keysym.sym);
    // A key without a code sends no key event; the character that it types still arrives through
    // SDL_TEXTINPUT.
    if (!code) return;
    KeyEvent event(key.type == SDL_KEYDOWN ? KEY_DOWN : KEY_UP, *code);
    event.shiftKey = (key.keysym.mod & KMOD_SHIFT) != 0;
    event.ctrlKey = (key.keysym.mod & KMOD_CTRL) != 0;
    sendKey(std::move(event));
}

// Only minimizing makes the application inactive. Losing the focus is not among the cases, so it
// changes nothing.
void handleWindowChange(Uint8 change) {
    switch (change) {
    case SDL_WINDOWEVENT_MINIMIZED: return setActive(false);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: return setActive(true);
    }
}

} // namespace

void Window::pollEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
}

void Window::waitForEvents(double milliseconds) {
    // Written this way round so that NaN returns too, along with zero and negative times.
    if (!(milliseconds > 0)) return;
    // SDL counts whole milliseconds, and a day at most is all that the loop asks at once.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(milliseconds, MAX_WAIT_MILLISECONDS))));
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return quit();
    case SDL_WINDOWEVENT:
        // The window keeps no picture of its own, so what it showed is drawn again in full.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
            _needsPicture = true;
            gpu::invalidateScreen();
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refitStage();
        // Reached by the changes above as well, since a restored window needs both its picture and
        // an active application.
        return handleWindowChange(event.window.event);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return handleKey(event.key);
    case SDL_TEXTINPUT: return typeText(event.text.text);
    // Window coordinates become stage coordinates. With a stage of 1000 by 500 in a window of 1000
    // by 600, the stage starts 50 down, so y = 50 becomes 0 and points in the bar above are
    // negative.
    case SDL_MOUSEMOTION: return movePointer(toStage(event.motion.x, event.motion.y));
    case SDL_MOUSEWHEEL: return turnWheel(event.wheel.preciseY);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) pressPointer(toStage(event.button.x, event.button.y));
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) releasePointer(toStage(event.button.x, event.button.y));
        return;
    // The GPU context is gone with all it held. The loss is announced before the old context is
    // taken down, and the new one is made last. createContext may throw WindowError, which then
    // leaves through pollEvents.
    case SDL_RENDER_DEVICE_RESET:
        _needsPicture = true;
        gpu::loseContext();
        destroyContext();
        return createContext();
    }
}

} // namespace platform
