// Where the tulips of the holland beds stand, group by group. A group is one run of one colour along a row of a bed,
// and is planted in the region's painting just as it is listed here.
#pragma once

#include "base/Geometry.h"

#include <span>
#include <string_view>
#include <vector>

struct TulipGroup {
    // Its name among the group constants, and the text that the constant holds.
    std::string_view constant;
    std::string_view value;
    std::string_view colour;
    // The bed, whose middle is the region's place `inst_tulipField` and this number.
    int field;
    // From 1, the back row first; the run covers tulips `from` to `from + count - 1` of the row.
    int row;
    int from;
    int count;
};

class MapPositionsHolland {
public:
    static constexpr int NUM_FIELDS = 5;
    static constexpr int ROWS = 4;
    // The tulips in a row of each bed.
    static constexpr int FIELD_WIDTHS[NUM_FIELDS] = {14, 15, 12, 6, 30};
    // Bed units from one tulip of a row to the next, and from one row to the next.
    static constexpr double TULIP_SPACING = 17;
    static constexpr double ROW_SPACING = 21;

    // In the order of the versions, from 1.
    static std::span<const TulipGroup> groups();
    static const TulipGroup& forVersion(int version);
    // One transform a flower for each tulip of the group, in the coordinates of a field that stands at its bed's
    // middle at half scale.
    static std::vector<Matrix> flowers(const TulipGroup& group);
    // Where the tulip stands in its bed's own units, whose origin is the middle of the bed.
    static Point tulipInBed(int field, int row, int tulip);
};
