// The frames that each of several runs of one script checks by their damage: together they compare every frame once,
// and each draws the frames before its own as a run that draws every frame would.
#include "drive/session/DamagePart.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using drive::DamagePart;

TEST(DamagePart, ThePartsCompareEveryFrameOnceEachDrawnAfterFramesItDrewToo) {
    for (const int parts : {1, 2, 3, 5}) {
        const int64_t frames = DamagePart::BLOCK * parts * 2 + DamagePart::WARM;
        for (int64_t frame = 1; frame <= frames; ++frame) {
            int comparing = 0;
            for (int part = 1; part <= parts; ++part) comparing += DamagePart{part, parts}.compares(frame);
            ASSERT_EQ(comparing, 1) << fmt::format("frame {} of {} parts", frame, parts);
        }
        for (int part = 1; part <= parts; ++part) {
            const DamagePart run{part, parts};
            for (int64_t frame = 1; frame <= frames; ++frame) {
                if (!run.compares(frame)) continue;
                // The frames before it that this run drew, back to the last one it did not or the run's start.
                int64_t drawnBefore = 0;
                while (frame - drawnBefore > 1 && run.draws(frame - drawnBefore - 1)) ++drawnBefore;
                ASSERT_TRUE(drawnBefore >= DamagePart::WARM || drawnBefore == frame - 1)
                    << fmt::format("frame {} of part {} of {}, after {} drawn", frame, part, parts, drawnBefore);
            }
            // A part draws its own blocks and the frames before each, no more.
            int64_t drawn = 0;
            for (int64_t frame = 1; frame <= frames; ++frame) drawn += run.draws(frame);
            const int64_t ownBlocks = frames / (DamagePart::BLOCK * parts) + 1;
            EXPECT_LE(drawn, ownBlocks * (DamagePart::BLOCK + DamagePart::WARM))
                << fmt::format("part {} of {}", part, parts);
        }
    }
}

} // namespace
