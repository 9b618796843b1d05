#include "server/FailureLog.h"

#include <fmt/format.h>

#include "base/Log.h"

namespace server {

void FailureLog::failed(const std::string& kind, const std::string& line) {
    {
        const std::lock_guard lock(_mutex);
        const auto known = _repeats.find(kind);
        if (known != _repeats.end()) {
            ++known->second;
            return;
        }
        if (_repeats.size() < MOST_KINDS) _repeats.emplace(kind, 0);
        _any = true;
    }
    Log::error(line);
}

void FailureLog::succeeded() {
    if (!_any) return;
    std::map<std::string, int64_t> repeats;
    {
        const std::lock_guard lock(_mutex);
        repeats.swap(_repeats);
        _any = false;
    }
    for (const auto& [kind, count] : repeats) {
        Log::warning(count == 0
                         ? fmt::format("The server's requests succeed again after: {}", kind)
                         : fmt::format("The server's requests succeed again; \"{}\" failed {} more times after it "
                                       "was logged",
                                       kind, count));
    }
}

} // namespace server
