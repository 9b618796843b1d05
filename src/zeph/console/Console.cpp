// The game's log.
#include "zeph/console/Console.h"

#include "base/Immortal.h"
#include "zeph/Util.h"

namespace {

// Most runs have no console to take them.
constexpr size_t MOST_BUFFERED = 200;

// Lines wait here in the order they were logged. `taken` turns true once, and from then on nothing
// more is kept.
struct Buffer {
    std::vector<Console::LogItem> items;
    bool taken = false;
};

void record(Log::Level level, const std::string& text) {
    Buffer& buffer = immortal<Buffer>();
    // After 200 items it is the new lines that are left out, so the start of the run survives.
    // Log::write below still gets every line.
    if (!buffer.taken && buffer.items.size() < MOST_BUFFERED) buffer.items.push_back({level, text});
    Log::write(level, text);
}

std::string withCause(const std::string& text, const std::exception& cause) {
    return text + "\nCaused by: " + cause.what();
}

} // namespace

namespace Console {

void info(const std::string& text) {
    record(Log::Level::Info, text);
}

void warning(const std::string& text) {
    record(Log::Level::Warning, text);
}

void error(const std::string& text) {
    record(Log::Level::Error, text);
}

void info(const std::string& text, const std::exception& cause) {
    info(withCause(text, cause));
}

void warning(const std::string& text, const std::exception& cause) {
    warning(withCause(text, cause));
}

void error(const std::string& text, const std::exception& cause) {
    error(withCause(text, cause));
}

void stackTrace(unsigned maxLines) {
    const std::vector<std::string> frames = Util::getStackTrace(maxLines);
    // Index 0 is left out, and an empty trace logs nothing.
    for (size_t index = 1; index < frames.size(); ++index) info(frames[index]);
}

std::vector<LogItem> takeBufferedLogItems() {
    // Setting the flag as well as emptying the list stops record from filling it again, so a
    // second call returns an empty list.
    immortal<Buffer>().taken = true;
    return std::exchange(immortal<Buffer>().items, {});
}

} // namespace Console
