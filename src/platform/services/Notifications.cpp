// The desktop's stand-in for the scheduler of local notifications.
#include "platform/services/Notifications.h"

#include "base/Log.h"
#include "base/Text.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/services/NativeExtension.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace platform::Notifications {

namespace {

// Keeps one timer for each notification code and, when it fires with the game not active, records
// the body and may start notify-send. Scheduler owns the timers, while the list of bodies is
// shared by its contexts and outlives them.
constexpr double REAP_INTERVAL_MS = 1000;

std::vector<std::string> shownBodies;

void reap(pid_t child) {
    // With WNOHANG, waitpid gives 0 while the child still runs, so the check is repeated later;
    // another result ends the chain. Without it, finished children would stay as zombies.
    if (waitpid(child, nullptr, WNOHANG) == 0) Timer::after(REAP_INTERVAL_MS, [child] { reap(child); });
}

// A body is read as markup, after its backslash escapes.
std::string escaped(const std::string& body) {
    // The ampersand must be replaced before the angle bracket: in the other order "a<b" would
    // become "a&lt;b" and then "a&amp;lt;b".
    return Text::replaceAll(Text::replaceAll(Text::replaceAll(body, "\\", "\\\\"), "&", "&amp;"), "<", "&lt;");
}

// The texts may come from a server: they are arguments after "--", and no shell sees them.
void showOnDesktop(const std::string& title, const std::string& body) {
    std::array<std::string, 4> words = {"notify-send", "--", title, escaped(body)};
    // Four words fill five places; the last stays null and ends the argument list.
    const std::array<char*, 5> arguments = {words[0].data(), words[1].data(), words[2].data(), words[3].data()};
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0) return reap(child);
    Log::info("No desktop notification: notify-send cannot be started");
}

void deliver(const Value& notification) {
    if (isActive()) return;
    shownBodies.push_back(notification["body"].asString());
    if (Window::isOnDisplay()) showOnDesktop(notification["title"].asString(), shownBodies.back());
}

class Scheduler : public ExtensionContext {
public:
    Value call(const std::string& name, const Value::Array& arguments) override {
        if (name == "notifyUser") schedule(arguments.at(0).asString(), arguments.at(1));
        if (name == "cancel") cancel(arguments.at(0).asString());
        if (name == "cancelAll") {
            for (const auto& [code, timer] : std::exchange(_pending, {})) timer->stop();
        }
        return {};
    }

private:
    void schedule(const std::string& code, const Value& notification) {
        // A timer runs on though nobody holds it, as reap relies on, so replacing the map entry
        // alone would leave the earlier one to fire.
        cancel(code);
        const double delay = notification["vaveDate"].asNumber() - static_cast<double>(Clock::epochMilliseconds());
        // A time already past is raised to no delay: 3000 ms behind the clock gives -3000, then 0.
        _pending[code] = Timer::after(std::max(0.0, delay), [notification] { deliver(notification); });
    }

    void cancel(const std::string& code) {
        if (const auto entry = _pending.extract(code)) entry.mapped()->stop();
    }

    std::map<std::string, Ref<Timer>> _pending;
};

} // namespace

void install() {
    NativeExtension::install(EXTENSION_ID,
                             [](const std::string&) -> Ref<ExtensionContext> { return make<Scheduler>(); });
}

const std::vector<std::string>& shown() {
    return shownBodies;
}

} // namespace platform::Notifications
