// Finding the opaque heart of a picture.
#include "glimmet/texture/OpaqueCore.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// '#' is opaque, '+' all but opaque and '.' clear; every row as wide as the first.
Rect coreOf(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
        // The '+' has an alpha of 0xFE, one short of opaque, so a test for nearly opaque texels
        // would let it through.
        for (const char texel : row) pixels.push_back(texel == '#' ? 0xFF204080 : texel == '+' ? 0xFE204080 : 0);
    }
    return OpaqueCore::largest(pixels, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
}

} // namespace

// The area decides: a 1 by 4 column loses to a 6 by 2 band, 4 against 12, and a 6 by 1 band loses
// to a 3 by 4 block, 6 against 12. Around the hole the left and right sides tie at 2 by 3, and the
// left one is expected.
TEST(OpaqueCore, FindsTheLargestRectangleOfWhollyOpaqueTexels) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        Rect core;
    } cases[] = {
        {"clear", {"....", "...."}, {}},
        {"opaque throughout", {"####", "####"}, {0, 0, 4, 2}},
        {"a clear rim", {"......", ".####.", ".####.", "......"}, {1, 1, 4, 2}},
        {"a soft rim is not opaque", {"++++++", "+####+", "+####+", "++++++"}, {1, 1, 4, 2}},
        {"a tall column loses to a wide band", {"#.....", "#.....", "######", "######"}, {0, 2, 6, 2}},
        {"a wide band loses to a taller block", {"###...", "###...", "###...", "######"}, {0, 0, 3, 4}},
        {"around a hole, the first of the tallest sides", {"#####", "##.##", "#####"}, {0, 0, 2, 3}},
        {"against the right and bottom edges", {".....", "...##", "...##"}, {3, 1, 2, 2}},
    };
    for (const auto& [what, rows, core] : cases) EXPECT_EQ(coreOf(rows), core) << what;
}

TEST(OpaqueCore, TakesNothingFromTooFewPixels) {
    const std::vector<uint32_t> pixels(3, 0xFFFFFFFF);
    // Two by two needs four pixels and there are three, so the answer is an empty rectangle, not a
    // read past the end.
    EXPECT_EQ(OpaqueCore::largest(pixels, 2, 2), Rect{});
    EXPECT_EQ(OpaqueCore::largest(pixels, 0, 0), Rect{});
}
