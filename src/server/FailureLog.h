// The log of the server's failures, which tells a failure that every request meets once, not once a request: a full
// disk would otherwise write thousands of lines a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

// Safe on any thread.
class FailureLog {
public:
    // The first failure of its kind is logged with its whole line; the same kind again is only counted until a request
    // succeeds. The kind is what failed, such as the error's text, without what the request was.
    void failed(const std::string& kind, const std::string& line);
    // Tells how often each failure came again since it was logged, and starts afresh.
    void succeeded();

private:
    // At most this many kinds are counted at once; others are logged each time.
    static constexpr size_t MOST_KINDS = 16;

    std::mutex _mutex;
    std::map<std::string, int64_t> _repeats;
    std::atomic<bool> _any = false; // Read without the lock by each success, which mostly finds nothing to tell.
};

} // namespace server
