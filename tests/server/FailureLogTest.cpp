// The log of failures that many requests meet at once.
#include "server/FailureLog.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

// Requests on several threads, failing and succeeding at once while the failure clears now and then: each line that
// tells of its end comes after the line that told of it, and before it is told anew.
TEST(FailureLog, ItsLinesComeInTheOrderOfWhatTheyTell) {
    std::atomic<int64_t> now = 0;
    server::FailureLog failures([&] { return now.load(); });
    const LogCapture log;
    std::vector<std::thread> requests;
    requests.reserve(4);
    for (int thread = 0; thread < 4; ++thread) {
        requests.emplace_back([&, thread] {
            for (int request = 0; request < 4000; ++request) {
                if ((request + thread) % 2 == 0) {
                    failures.failed("full", "Server failed: full");
                } else {
                    if (request % 64 == 1) now += server::FailureLog::CLEARED_AFTER_MS;
                    failures.succeeded();
                }
            }
        });
    }
    for (std::thread& request : requests) request.join();
    now += server::FailureLog::CLEARED_AFTER_MS;
    failures.succeeded();

    std::string order;
    for (const std::string& line : log.lines(Log::Level::Warning))
        order += line.starts_with("Server failed") ? 'E' : 'W';
    EXPECT_THAT(order, testing::MatchesRegex("(EW)+"));
    EXPECT_GT(order.size(), 20u) << "it cleared now and then";
}

// The line that tells of its end counts the repeats, one or more.
TEST(FailureLog, ItsEndCountsTheRepeatsInWords) {
    for (const auto& [repeats, words] : {std::pair{1, "failed 1 more time after"}, {2, "failed 2 more times after"}}) {
        int64_t now = 0;
        server::FailureLog failures([&] { return now; });
        const LogCapture log;
        for (int time = 0; time <= repeats; ++time) failures.failed("full", "Server failed: full");
        now += server::FailureLog::CLEARED_AFTER_MS;
        failures.succeeded();
        EXPECT_THAT(log.lines(Log::Level::Warning),
                    testing::ElementsAre(testing::_, testing::HasSubstr(std::string("\"full\" ") + words)));
    }
}

} // namespace
