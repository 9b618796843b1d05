// The game's log.
#pragma once

#include "base/Log.h"

#include <vector>

// Lines go to the stream of base/Log.h, where the developer console picks them up.
namespace Console {

void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);

// The text, with the exception as its cause on a second line.
void info(const std::string& text, const std::exception& cause);
void warning(const std::string& text, const std::exception& cause);
void error(const std::string& text, const std::exception& cause);

// Writes the caller's stack, a frame a line; 0 for all of it.
void stackTrace(unsigned maxLines = 0);

struct LogItem {
    Log::Level level;
    std::string text;
};

// The first lines of the run, for the text console to begin with. From then on none is kept.
std::vector<LogItem> takeBufferedLogItems();

} // namespace Console
