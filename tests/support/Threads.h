// The threads of this process, for tests that a part ends every thread that it started.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

inline std::ptrdiff_t threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
}

// The count once it is at most `count`, or after a few seconds: a thread that has been joined may stay listed for a
// moment while it leaves.
inline std::ptrdiff_t threadsFallTo(std::ptrdiff_t count) {
    using namespace std::chrono_literals;
    for (int wait = 0; wait < 500 && threadCount() > count; ++wait) std::this_thread::sleep_for(10ms);
    return threadCount();
}
