// The game's log.
#include "zeph/console/Console.h"

#include "base/Log.h"
#include "zeph/Util.h"

namespace {

std::string withCause(const std::string& text, const std::exception& cause) {
    return text + "\nCaused by: " + cause.what();
}

} // namespace

namespace Console {

void info(const std::string& text) {
    Log::info(text);
}

void warning(const std::string& text) {
    Log::warning(text);
}

void error(const std::string& text) {
    Log::error(text);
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
    for (size_t index = 1; index < frames.size(); ++index) info(frames[index]);
}

} // namespace Console
