// Finding where a particle's picture has ink.
#include "glimmet/particle/InkParts.h"
#include "platform/clips/Bitmap.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// Paints rectangles of ink on a clear square bitmap, asks for the parts that hold ink and compares
// them, order included, with rectangles worked out by hand. The parts come back as shares of the
// picture, so a helper turns them into texels first. Expected edges are written with the margin
// added to each side of the ink.
constexpr int SIDE = 50;
constexpr int M = InkParts::MARGIN;

// In texels of the bitmap.
std::vector<Rect> partsOf(const std::vector<Rect>& ink, int most = 6) {
    const auto bitmap = make<clips::Bitmap>(SIDE, SIDE, true, 0);
    // Half-transparent, so ink need not be opaque to be found.
    for (const Rect& rect : ink) bitmap->fillRect(rect, 0x80402010);
    std::vector<Rect> parts;
    for (const Rect& part : InkParts::find(*bitmap, most)) {
        // Rounding removes the error of the division: an edge at texel 10 comes back as about 0.2,
        // and 0.2 * 50 is 10 again.
        const auto texels = [](double share) { return std::round(share * SIDE); };
        parts.push_back(
            Rect::fromEdges(texels(part.left()), texels(part.top()), texels(part.right()), texels(part.bottom())));
    }
    return parts;
}

// Takes edges, not a width and height: ink {10, 5, 2, 20} becomes grown(10, 5, 12, 25).
Rect grown(double left, double top, double right, double bottom) {
    return Rect::fromEdges(left - M, top - M, right + M, bottom + M);
}

} // namespace

TEST(InkParts, FindsEachColumnOfInkCutToItsRowsWithAClearMargin) {
    const struct {
        const char* what;
        std::vector<Rect> ink;
        int most;
        std::vector<Rect> parts;
    } cases[] = {
        {"nothing", {}, 6, {}},
        {"two streaks", {{10, 5, 2, 20}, {30, 15, 3, 30}}, 6, {grown(10, 5, 12, 25), grown(30, 15, 33, 45)}},
        // Grown, they would overlap, and a pixel in both would be drawn twice.
        {"two too close to keep apart", {{10, 5, 2, 20}, {12 + 2 * M, 30, 2, 5}}, 6, {grown(10, 5, 14 + 2 * M, 35)}},
        {"at the edges, clipped to the picture",
         {{0, 0, 1, 50}, {49, 10, 1, 5}},
         6,
         {Rect::fromEdges(0, 0, 1 + M, 50), Rect::fromEdges(49 - M, 10 - M, 50, 15 + M)}},
        {"more than allowed: the closest joined",
         {{5, 5, 1, 5}, {20, 5, 1, 5}, {26, 30, 1, 5}},
         2,
         {grown(5, 5, 6, 10), grown(20, 5, 27, 35)}},
    };
    for (const auto& [what, ink, most, parts] : cases) {
        EXPECT_THAT(partsOf(ink, most), testing::ElementsAreArray(parts)) << what;
    }
}
