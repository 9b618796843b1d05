/*
 * Logs the first failure or warning of each kind and only counts its repeats, so that one lasting
 * fault doesn't fill the log. A later success, once the kind has been quiet for CLEARED_AFTER_MS,
 * sums up the repeats and forgets the kind, after which its next occurrence is logged in full
 * again. Messages of the protobuf library go through a shared instance, with their quoted parts
 * masked to form the kind. The table of kinds is read and changed under one mutex.
 */
#include "server/FailureLog.h"

#include <fmt/format.h>
#include <google/protobuf/stubs/logging.h>

#include <chrono>

#include "base/Log.h"
#include "base/Text.h"

namespace server {
namespace {

// "String field 'msg.SignIn.fbuid' contains invalid UTF-8 data ..." as "String field '*' contains ...".
std::string kindOf(const std::string& message) {
    // Each quote flips the state and the closing one writes the star, so text after an unpaired
    // quote is dropped.
    std::string kind;
    bool quoted = false;
    for (const char letter : message) {
        if (letter == '\'') {
            kind += quoted ? "*'" : "'";
            quoted = !quoted;
        } else if (!quoted) {
            kind += letter;
        }
    }
    while (!kind.empty() && kind.back() == ' ') kind.pop_back();
    return kind;
}

void fromLibrary(google::protobuf::LogLevel level, const char*, int, const std::string& message) {
    // The prefix also keeps the trimming below from emptying the line, on which back() would be
    // undefined.
    std::string line = "The protobuf library says: " + message;
    while (line.back() == ' ' || line.back() == '\n') line.pop_back();
    if (level == google::protobuf::LOGLEVEL_INFO) return Log::info(line);
    FailureLog::library().failed(kindOf(message), line);
}

} // namespace

FailureLog& FailureLog::library() {
    static FailureLog log([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    });
    return log;
}

// The handler is installed once per process, but every call forgets the kinds seen so far, so
// their next messages are logged anew.
void FailureLog::takeLibraryMessages() {
    static std::once_flag taken;
    std::call_once(taken, [] { google::protobuf::SetLogHandler(fromLibrary); });
    FailureLog& log = library();
    const std::lock_guard lock(log._mutex);
    log._repeats.clear();
    log._any = false;
}

FailureLog::FailureLog(std::function<int64_t()> clock)
    : _clock(std::move(clock)) {}

void FailureLog::failed(const std::string& kind, const std::string& line) {
    happened(kind, line, false);
}

void FailureLog::warned(const std::string& kind, const std::string& line) {
    happened(kind, line, true);
}

void FailureLog::happened(const std::string& kind, const std::string& line, bool isWarning) {
    // Logged in the lock, so that a success that tells of it cannot come before.
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    const auto known = _repeats.find(kind);
    if (known != _repeats.end()) {
        ++known->second.count;
        known->second.last = now;
        return;
    }
    // The count starts at 0 because this occurrence is logged itself: three failures leave 2. With
    // the table full, a new kind is logged each time and no success tells of it.
    if (_repeats.size() < MOST_KINDS) _repeats.emplace(kind, Repeats{0, now, isWarning});
    _any = !_repeats.empty();
    if (isWarning) {
        Log::warning(line);
    } else {
        Log::error(line);
    }
}

void FailureLog::succeeded() {
    if (!_any) return;
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    for (auto entry = _repeats.begin(); entry != _repeats.end();) {
        const auto& [kind, repeats] = *entry;
        // Measured from the last repeat, so a kind that keeps coming stays open however many
        // requests succeed in between.
        if (now - repeats.last < CLEARED_AFTER_MS) {
            ++entry;
            continue;
        }
        const std::string more = Text::counted(repeats.count, "more time", "more times");
        if (repeats.isWarning) {
            // A warning that never repeated is forgotten silently, whereas a failure's end is
            // always told.
            if (repeats.count > 0) Log::warning(fmt::format("\"{}\" came {} after it was logged", kind, more));
        } else {
            Log::warning(repeats.count == 0 ? fmt::format("The server's requests succeed again after: {}", kind)
                                            : fmt::format("The server's requests succeed again; \"{}\" failed {} "
                                                          "after it was logged",
                                                          kind, more));
        }
        // Erased only after the messages, since `kind` and `repeats` refer into the entry.
        entry = _repeats.erase(entry);
    }
    _any = !_repeats.empty();
}

} // namespace server
