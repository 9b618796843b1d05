// Clocks, /proc and the kernel's performance counters.
#include "bench/Measures.h"

#include "base/Numbers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <linux/perf_event.h>
#include <malloc.h>
#include <numeric>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr double KIB_PER_MIB = 1024;

// Reads word by word until the field's name with its colon, then takes the number after it, which
// the kernel gives in KiB: 204800 becomes 200 MiB. A missing field gives 0.
double statusField(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field + ":") {
            double kib = 0;
            status >> kib;
            return kib / KIB_PER_MIB;
        }
    }
    return 0;
}

} // namespace

// A steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// only differences mean anything, or a match with other monotonic times.
double wallMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Adds up all threads, so it can outrun the wall clock: two threads busy for 10 ms add 20.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

double residentMiB() {
    return statusField("VmRSS");
}

double peakResidentMiB() {
    return statusField("VmHWM");
}

double heapMiB() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd is added.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / KIB_PER_MIB / KIB_PER_MIB;
}

InstructionCounter::InstructionCounter() {
    perf_event_attr attributes{};
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof(attributes);
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // Process 0 and processor -1 mean the calling thread on whichever processor it runs. Counting
    // starts at once; a refusal leaves -1, which works() tells.
    _descriptor = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
    if (_descriptor >= 0) close(_descriptor);
}

// A total since construction, to be read twice and subtracted. A failed or short read gives 0 as
// well.
uint64_t InstructionCounter::read() const {
    uint64_t count = 0;
    if (_descriptor < 0 || ::read(_descriptor, &count, sizeof(count)) != sizeof(count)) return 0;
    return count;
}

double Samples::quantile(const std::string& name, double fraction) const {
    const auto found = _values.find(name);
    // The empty case must leave here, as size() - 1 would wrap around below.
    if (found == _values.end() || found->second.empty()) return 0;
    std::vector<double> sorted = found->second;
    std::ranges::sort(sorted);
    // Picks the nearest gathered value without interpolating: for 200 values, 0.99 * 199 = 197.01
    // gives place 197.
    const auto place = static_cast<size_t>(roundToInt(fraction * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(place, sorted.size() - 1)];
}

double Samples::largest(const std::string& name) const {
    return quantile(name, 1);
}

double Samples::mean(const std::string& name) const {
    const auto found = _values.find(name);
    if (found == _values.end() || found->second.empty()) return 0;
    return std::accumulate(found->second.begin(), found->second.end(), 0.0) / static_cast<double>(found->second.size());
}

size_t Samples::count(const std::string& name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? 0 : found->second.size();
}

void report(const std::string& name, double value) {
    std::printf("%s %s %.6g\n", REPORT_MARK, name.c_str(), value);
    // Output to a pipe is held back in a buffer, so without this the parent would see the line
    // late.
    std::fflush(stdout);
}

} // namespace bench
