// Runs the measuring processes one after another, and turns what they report into the table of figures.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr int DEFAULT_HOLES = 200;
// Memory is measured after this many holes and again after the last, which must come later.
inline constexpr int MEASURED_AFTER_HOLES = 10;
// The bounds of the options, well past what a run would ask for.
inline constexpr int MOST_HOLES = 10'000;
inline constexpr int MOST_FRAMES = 1'000'000;
inline constexpr int MOST_REST_SECONDS = 3'600;

// What one process reported, by name; "first" and "splashGone" are milliseconds from its start.
using Figures = std::map<std::string, double>;

// Runs this program again with those arguments, and fails when it does.
Figures runProcess(const std::string& program, const std::vector<std::string>& arguments);

// The whole bench; returns the table, as text.
std::string measure(const std::string& program, bool quick, int holes);

} // namespace bench
