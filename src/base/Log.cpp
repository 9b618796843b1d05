// The one stream of diagnostics.
#include "base/Log.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

Log::Level levelFromEnvironment() {
    const char* setting = std::getenv("PELMO_LOG");
    // A string_view must not be built from a null pointer, which getenv gives for an unset
    // variable. Any name other than the two tested here, "error" included, ends as Warning.
    const std::string_view name = setting ? setting : "";
    if (name == "debug") return Log::Level::Debug;
    return name == "info" ? Log::Level::Info : Log::Level::Warning;
}

struct State {
    std::mutex mutex;
    Log::Level echoLevel = levelFromEnvironment();
    // Weak, so that the caller's Subscription alone keeps a sink alive.
    std::vector<std::weak_ptr<const Log::Sink>> sinks;
};

// Never destroyed, so that destructors of other statics may still log.
State& state() {
    // Made at the first use, which is also when the environment is read; the language lets one
    // thread do this while others wait.
    static State& instance = *new State;
    return instance;
}

} // namespace

void Log::write(Level level, const std::string& text) {
    // Indexed by the value of Level, so the order must match the enumerators.
    static constexpr std::array LABELS{"debug", "info", "warning", "error", "uncaught"};
    std::unique_lock lock(state().mutex);
    if (level >= state().echoLevel) {
        std::fputs(fmt::format("[{}] {}\n", LABELS[static_cast<size_t>(level)], text).c_str(), stderr);
    }
    // The sinks run from a copy after the lock is released. The mutex is not recursive, so a sink
    // that logs or subscribes would otherwise deadlock. Two threads that write at once may
    // therefore be inside the same sink together.
    const auto sinks = state().sinks;
    lock.unlock();
    for (const auto& entry : sinks) {
        // The locked pointer keeps the sink alive through the call, even if its subscription is
        // dropped meanwhile. The echo level does not filter what sinks receive.
        if (const Subscription sink = entry.lock()) (*sink)(level, text);
    }
}

void Log::debug(const std::string& text) {
    write(Level::Debug, text);
}

void Log::info(const std::string& text) {
    write(Level::Info, text);
}

void Log::warning(const std::string& text) {
    write(Level::Warning, text);
}

void Log::error(const std::string& text) {
    write(Level::Error, text);
}

void Log::uncaught(const std::exception& error, std::string_view where) {
    write(Level::Uncaught, where.empty() ? error.what() : fmt::format("{}\nCaused by: {}", where, error.what()));
}

void Log::setEchoLevel(Level level) {
    const std::lock_guard lock(state().mutex);
    state().echoLevel = level;
}

Log::Subscription Log::subscribe(Sink sink) {
    Subscription subscription = std::make_shared<const Sink>(std::move(sink));
    const std::lock_guard lock(state().mutex);
    // Entries of dropped subscriptions stay in the list, skipped by write, until the next
    // subscribe clears them out.
    std::erase_if(state().sinks, [](const auto& entry) { return entry.expired(); });
    state().sinks.push_back(subscription);
    return subscription;
}
