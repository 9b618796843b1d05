// Timing for motions that add up frame times.
#pragma once

// Forgives the rounding of the sum, so that 36 frames at 60 a second do make 0.6 s.
constexpr bool hasElapsed(double time, double duration) {
    return time >= duration - 1e-9;
}

// One frame on, and exactly `duration` once that has elapsed.
constexpr double advanceWithin(double time, double frameTime, double duration) {
    return hasElapsed(time + frameTime, duration) ? duration : time + frameTime;
}
