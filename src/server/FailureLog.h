// The log of the server's failures, which tells a failure that every request meets once, not once a request: a full
// disk would otherwise write thousands of lines a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace server {

// Safe on any thread. Its lines come in the order of what they tell, never one thread's between another's failure
// and its line.
class FailureLog {
public:
    // Epoch milliseconds.
    explicit FailureLog(std::function<int64_t()> clock);

    // The first failure of its kind is logged with its whole line; the same kind again is only counted until it has
    // cleared. The kind is what failed, such as the error's text, without what the request was.
    void failed(const std::string& kind, const std::string& line);
    // Tells, of each failure that has not come again for a while, how often it came since it was logged, and forgets
    // it. A request that succeeds between failures does not clear them: on a full disk, those that only read do.
    void succeeded();
    // A warning that any client may bring about again and again, one for each address, session or request, such as
    // an address that has spent its wrong keys: the first of its kind is logged, the same kind again counted, and the
    // count told as the failures' are once it has not come again for a while. One that came once is told no more.
    void warned(const std::string& kind, const std::string& line);

    static constexpr int64_t CLEARED_AFTER_MS = 60'000;

    // What the protobuf library logs, on the wall clock: a request with a text that is not UTF-8 would otherwise write
    // a line of its own, and any client may send one. Its kind is the message without the names that it quotes, as
    // each field has its own. A server's requests that succeed tell its counts, as they tell the server's own.
    static FailureLog& library();
    // As a server starts: from now on, in the whole process, and what the library told before is told afresh to this
    // server, as a server of its own process would hear it.
    static void takeLibraryMessages();

private:
    void happened(const std::string& kind, const std::string& line, bool isWarning);

    // At most this many kinds are counted at once; others are logged each time.
    static constexpr size_t MOST_KINDS = 16;

    struct Repeats {
        int64_t count = 0;
        int64_t last = 0; // When it last failed.
        bool isWarning = false;
    };

    std::function<int64_t()> _clock;
    std::mutex _mutex;
    std::map<std::string, Repeats> _repeats;
    std::atomic<bool> _any = false; // Read without the lock by each success, which mostly finds nothing to tell.
};

} // namespace server
