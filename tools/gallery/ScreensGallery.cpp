// Opens every screen in the running game, and checks what it logs and what it leaves behind.
#include "ScreensGallery.h"

#include "ContactSheets.h"
#include "Screen.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "platform/Options.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr double SETTLE_SECONDS = 1.5;
constexpr double LEAVE_SECONDS = 10;
constexpr int PLAYER_HOLE = 12;
constexpr int CELL_SIZE = 680;

void closeDialogs() {
    NewDialogQueue::clearAllQueuedDialogs();
    DialogBase::closeAll();
}

void open(const Screen& screen, drive::Session& session) {
    // The game shrugs off a missing part, but here it is a fault.
    std::vector<std::string> misses;
    {
        const auto watch = Log::subscribe([&](Log::Level level, const std::string& text) {
            if (level == Log::Level::Debug && text.find(" has no part ") != std::string::npos) misses.push_back(text);
        });
        screen.open(session);
        session.wait(SETTLE_SECONDS);
    }
    for (const auto& miss : misses) Log::warning(miss);
}

void closeAndCheck(const Screen& screen, drive::Session& session) {
    const std::vector<WeakRef<DialogBase>> shown(DialogBase::openDialogs().begin(), DialogBase::openDialogs().end());
    screen.close(session);
    const auto isAlive = [](const WeakRef<DialogBase>& dialog) { return static_cast<bool>(dialog); };
    const auto allGone = [&] {
        closeDialogs();
        return !DialogBase::isActive() && std::ranges::none_of(shown, isAlive);
    };
    if (!session.waitUntil(allGone, LEAVE_SECONDS)) {
        throw drive::Failure("a closed dialog is still held, by a timer, a tween or a cycle of references");
    }
    if (BlurOverlays::useCount() + BlurOverlays::popupCount() > 0) throw drive::Failure("a backdrop was left behind");
    session.wait(0.5);
}

bool isWanted(const Screen& screen, const std::vector<std::string>& filters) {
    const auto matches = [&](const std::string& filter) { return screen.name.find(filter) != std::string::npos; };
    return filters.empty() || std::ranges::any_of(filters, matches);
}

// Prints what a step throws.
template <class Step>
bool attempt(const std::string& name, Step step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", name, error.what());
        return false;
    }
}

bool showScreens(const std::vector<const Screen*>& screens, const ScreensOptions& options) {
    drive::Session session({.noGpu = options.checkOnly});
    session.reach(PLAYER_HOLE);
    ContactSheets sheets(options.folder, CELL_SIZE);
    int faults = 0;
    for (const Screen* screen : screens) {
        faults += !attempt(screen->name, [&] { open(*screen, session); });
        faults += !attempt(screen->name, [&] {
            if (options.checkOnly) return;
            const auto picture = session.picture();
            platform::Files::write(options.folder / (screen->name + ".png"), picture->encodePng());
            sheets.add(screen->name, *picture);
        });
        faults += !attempt(screen->name, [&] { closeAndCheck(*screen, session); });
    }
    session.finish();
    fmt::print("{} screens on {} sheets, {} faults\n", screens.size(), options.checkOnly ? 0 : sheets.finish(), faults);
    return faults == 0;
}

} // namespace

std::vector<const Screen*>& Screen::all() {
    static std::vector<const Screen*> screens;
    return screens;
}

Screen::Screen(std::string screenName, Step openStep, Step closeStep)
    : name(std::move(screenName))
    , open(std::move(openStep))
    , close(std::move(closeStep)) {
    all().push_back(this);
}

bool saveScreens(const ScreensOptions& options) {
    auto screens = Screen::all();
    std::erase_if(screens, [&](const Screen* screen) { return !isWanted(*screen, options.filters); });
    std::ranges::sort(screens, {}, &Screen::name);
    std::tie(platform::options().width, platform::options().height) = options.size;
    platform::options().locale = options.locale;

    bool passed = false;
    attempt("screens", [&] {
        if (screens.empty()) throw drive::Failure("no screen matches");
        passed = showScreens(screens, options);
    });
    return passed;
}
