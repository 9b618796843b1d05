// Collects what is logged while it lives.
#include "support/LogCapture.h"

#include <algorithm>

namespace {
// A count, as captures may overlap: when one of two expecting captures ends, 1 is left and errors
// stay expected.
int capturesExpectingUncaught = 0;
}

// The subscription is the last member, so the mutex and the list exist before a line can arrive,
// and outlive it.
LogCapture::LogCapture(Uncaught uncaught)
    : _uncaught(uncaught)
    , _subscription(Log::subscribe([this](Log::Level level, const std::string& text) {
        const std::lock_guard lock(_mutex);
        _lines.emplace_back(level, text);
    })) {
    if (_uncaught == Uncaught::Expected) ++capturesExpectingUncaught;
}

LogCapture::~LogCapture() {
    if (_uncaught == Uncaught::Expected) --capturesExpectingUncaught;
}

bool LogCapture::contains(std::string_view text) const {
    // Searches the copy that lines() returns, so the mutex is not held meanwhile.
    return std::ranges::any_of(lines(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::vector<std::string> LogCapture::lines(Log::Level atLeast) const {
    const std::lock_guard lock(_mutex);
    std::vector<std::string> result;
    for (const auto& [level, text] : _lines) {
        if (level >= atLeast) result.push_back(text);
    }
    return result;
}

bool LogCapture::expectsUncaughtErrors() {
    return capturesExpectingUncaught > 0;
}
