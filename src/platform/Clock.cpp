// The machine's clock, or a virtual one.
#include "platform/Clock.h"

#include "base/Numbers.h"

#include <atomic>
#include <chrono>

namespace platform::Clock {

namespace {

std::atomic<bool> virtualInUse = false;
std::atomic<double> virtualNow = 0;
std::atomic<int64_t> virtualEpoch = 0;

} // namespace

double milliseconds() {
    if (virtualInUse) return virtualNow;
    // The first real reading fixes the zero; spells of virtual time do not move it.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int64_t epochMilliseconds() {
    if (virtualInUse) return virtualEpoch + toInt64(roundHalfUp(virtualNow));
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

void useVirtual(int64_t epochMilliseconds) {
    virtualNow = 0;
    virtualEpoch = epochMilliseconds;
    // Set last, so that a thread that sees the switch from real time also sees the new time and
    // epoch.
    virtualInUse = true;
}

void useReal() {
    virtualInUse = false;
}

bool isVirtual() {
    return virtualInUse;
}

void advance(double milliseconds) {
    // Zero, negative and NaN steps are ignored, so a step cannot turn virtual time back.
    if (milliseconds > 0) virtualNow += milliseconds;
}

void setCalendar(int64_t epochMilliseconds) {
    // With 2500 ms elapsed, setting 10000 stores 7500, and epochMilliseconds adds the same rounded
    // 2500 back.
    virtualEpoch = epochMilliseconds - toInt64(roundHalfUp(virtualNow));
}

} // namespace platform::Clock
