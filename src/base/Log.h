// The one stream of diagnostics, safe on any thread. The game's floors write to it through Console.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Log {

enum class Level {
    Debug,
    Info,
    Warning,
    Error,
    // An exception that nothing handled. The game carries on; tests and tools fail.
    Uncaught,
};

void write(Level level, const std::string& text);
void debug(const std::string& text);
void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);

// Reports an exception that reached a loop; `where` names what was running, and may be empty.
void uncaught(const std::exception& error, std::string_view where = {});

// Runs a step of a loop, reporting an exception instead of passing it on. False when there was one.
template <class Step>
bool guarded(std::string_view where, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        uncaught(error, where);
        return false;
    }
}

// Lines of this level and above go to standard error. Starts at Warning, or at the level that the environment
// variable PELMO_LOG names ("debug", "info").
void setEchoLevel(Level level);

// A sink receives every line, on the thread that wrote it, for as long as its subscription is kept.
using Sink = std::function<void(Level, const std::string&)>;
using Subscription = std::shared_ptr<const Sink>;
[[nodiscard]] Subscription subscribe(Sink sink);

} // namespace Log
