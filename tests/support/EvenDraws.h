// Whether a random choice gives each of its values as often as the others.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Each of `first` to `last` came up within a quarter of its even share of `drawn`, and nothing else came up. Given
// at least 200 draws of each value, a value missing or drawn half as often fails for sure, while an even draw passes
// with a margin of more than three deviations; from a fixed seed the result never changes.
inline testing::AssertionResult drawnEvenly(const std::vector<int>& drawn, int first, int last) {
    std::map<int, int> counts;
    for (const int value : drawn) ++counts[value];
    const double share = static_cast<double>(drawn.size()) / (last - first + 1);
    std::string faults;
    for (const auto& [value, count] : counts) {
        if (value < first || value > last) faults += " " + std::to_string(value) + " (never due)";
    }
    for (int value = first; value <= last; ++value) {
        const int count = counts.contains(value) ? counts[value] : 0;
        if (count < share * 0.75 || count > share * 1.25)
            faults += " " + std::to_string(value) + " (" + std::to_string(count) + " times)";
    }
    if (faults.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "of " << drawn.size() << " draws, each of " << first << " to " << last
                                       << " due about " << share << " times:" << faults;
}
