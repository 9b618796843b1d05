// Collects what is logged while it lives.
#pragma once

#include "base/Log.h"

#include <mutex>
#include <string>
#include <vector>

class LogCapture {
public:
    enum class Uncaught { Fails, Expected };

    explicit LogCapture(Uncaught uncaught = Uncaught::Fails);
    ~LogCapture();

    // Whether any line holds the text.
    bool contains(std::string_view text) const;
    // The lines of this level and above.
    std::vector<std::string> lines(Log::Level atLeast = Log::Level::Debug) const;

    static bool expectsUncaughtErrors();

private:
    Uncaught _uncaught;
    mutable std::mutex _mutex;
    std::vector<std::pair<Log::Level, std::string>> _lines;
    Log::Subscription _subscription;
};
