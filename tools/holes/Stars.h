// The star thresholds that a hole's scores call for, for every tool that tunes holes.
#pragma once

#include "base/Numbers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace stars {

inline constexpr int STEP = 250;
// The word of a tuning row, before the hole that it was made for, whose star thresholds are the simulation's and are
// still to be set from the real game. A row without it has the stars that players play, which a retune leaves alone.
inline constexpr const char* SIMULATED = "sim";
// The shares of winning games that fall short of two and of three stars. The star gates ask for a little over two
// stars a hole.
inline constexpr double BELOW_TWO = 0.15;
inline constexpr double BELOW_THREE = 0.55;
// Of the poorest winning score, so that every win earns a star.
inline constexpr double ONE_STAR_SHARE = 0.7;

// The score that this share of the scores stays at or below. There is at least one score.
inline int quantile(std::vector<int> scores, double share) {
    std::ranges::sort(scores);
    const auto place = static_cast<size_t>(share * static_cast<double>(scores.size()));
    return scores[std::min(scores.size() - 1, place)];
}

inline int rounded(double score) {
    return toInt(score / STEP) * STEP;
}

// For one, two and three stars, rising by a step at least, from the scores of winning games.
inline std::array<int, 3> thresholds(const std::vector<int>& scores) {
    const int one = std::max(STEP, rounded(ONE_STAR_SHARE * quantile(scores, 0)));
    const int two = std::max(one + STEP, rounded(quantile(scores, BELOW_TWO)));
    const int three = std::max(two + STEP, rounded(quantile(scores, BELOW_THREE)));
    return {one, two, three};
}

} // namespace stars
