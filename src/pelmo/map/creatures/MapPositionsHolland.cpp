#include "pelmo/map/creatures/MapPositionsHolland.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each bed reads like a page: the groups of a row from left to right, then the next row down.
constexpr TulipGroup GROUPS[] = {
    {"GROUP_F1P1", "1", "purple", 1, 1, 1, 7},   {"GROUP_F1R1", "3", "red", 1, 1, 8, 7},
    {"GROUP_F1W1", "5", "white", 1, 2, 1, 7},    {"GROUP_F1O1", "7", "orange", 1, 2, 8, 7},
    {"GROUP_F1Y1", "8", "yellow", 1, 3, 1, 7},   {"GROUP_F1P2", "2", "purple", 1, 3, 8, 7},
    {"GROUP_F1R2", "4", "red", 1, 4, 1, 7},      {"GROUP_F1W2", "6", "white", 1, 4, 8, 7},
    {"GROUP_F2P1", "9", "purple", 2, 1, 1, 8},   {"GROUP_F2R1", "11", "red", 2, 1, 9, 7},
    {"GROUP_F2W1", "13", "white", 2, 2, 1, 7},   {"GROUP_F2O1", "15", "orange", 2, 2, 8, 8},
    {"GROUP_F2Y1", "16", "yellow", 2, 3, 1, 8},  {"GROUP_F2P2", "10", "purple", 2, 3, 9, 7},
    {"GROUP_F2R2", "12", "red", 2, 4, 1, 7},     {"GROUP_F2W2", "14", "white", 2, 4, 8, 8},
    {"GROUP_F3W1", "17", "white", 3, 1, 1, 6},   {"GROUP_F3R1", "18", "red", 3, 1, 7, 6},
    {"GROUP_F3Y1", "19", "yellow", 3, 2, 1, 12}, {"GROUP_F3R2", "20", "red", 3, 3, 1, 6},
    {"GROUP_F3O1", "21", "orange", 3, 3, 7, 6},  {"GROUP_F3P1", "22", "purple", 3, 4, 1, 6},
    {"GROUP_F3Y2", "23", "yellow", 3, 4, 7, 6},  {"GROUP_F4P1", "24", "purple", 4, 1, 1, 6},
    {"GROUP_F4Y1", "25", "yellow", 4, 2, 1, 6},  {"GROUP_F4R1", "26", "red", 4, 3, 1, 6},
    {"GROUP_F4O1", "27", "orange", 4, 4, 1, 6},  {"GROUP_F5O1", "28", "orange", 5, 1, 1, 10},
    {"GROUP_F5W1", "29", "white", 5, 1, 11, 10}, {"GROUP_F5P1", "30", "purple", 5, 1, 21, 10},
    {"GROUP_F5R1", "31", "red", 5, 2, 1, 8},     {"GROUP_F5W2", "32", "white", 5, 2, 23, 8},
    {"GROUP_F5Y1", "33", "yellow", 5, 2, 9, 7},  {"GROUP_F5P2", "34", "purple", 5, 2, 16, 7},
    {"GROUP_F5R2", "35", "red", 5, 3, 16, 7},    {"GROUP_F5Y2", "36", "yellow", 5, 3, 1, 8},
    {"GROUP_F5W3", "37", "white", 5, 3, 9, 7},   {"GROUP_F5P3", "38", "purple", 5, 3, 23, 8},
    {"GROUP_F5Y3", "39", "yellow", 5, 4, 16, 7}, {"GROUP_F5W4", "40", "white", 5, 4, 1, 8},
    {"GROUP_F5O2", "41", "orange", 5, 4, 9, 7},  {"GROUP_F5R3", "42", "red", 5, 4, 23, 8},
};

// The field draws its flowers at half scale, and they are drawn twice their size.
constexpr double FIELD_SCALE = 0.5;

} // namespace

std::span<const TulipGroup> MapPositionsHolland::groups() {
    return GROUPS;
}

const TulipGroup& MapPositionsHolland::forVersion(int version) {
    return GROUPS[std::clamp(version, 1, static_cast<int>(std::size(GROUPS))) - 1];
}

Point MapPositionsHolland::tulipInBed(int field, int row, int tulip) {
    // A bed's soil runs from 4 units left of its first tulip's column to 20 right of its last, and 8 above its first
    // row's foot to 84 below; each row lies a little crooked.
    const int width = FIELD_WIDTHS[std::clamp(field, 1, NUM_FIELDS) - 1];
    const Point middle{width * TULIP_SPACING / 2 + 8, 38};
    const double crooked = std::sin(tulip * 130 * std::numbers::pi / 180) * 1.5;
    return Point{tulip * TULIP_SPACING, row * ROW_SPACING - 8 + crooked} - middle;
}

std::vector<Matrix> MapPositionsHolland::flowers(const TulipGroup& group) {
    std::vector<Matrix> matrices;
    for (int tulip = group.from; tulip < group.from + group.count; ++tulip) {
        const Point at = tulipInBed(group.field, group.row, tulip);
        matrices.push_back(Matrix::translation(at.x / FIELD_SCALE, at.y / FIELD_SCALE));
    }
    return matrices;
}
