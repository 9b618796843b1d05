// The seeded generator, whose whole sequence follows from its seed.
#include "base/SeededRand.h"

#include <gmock/gmock.h>

#include <vector>

using testing::AnyOf;
using testing::ElementsAre;

TEST(SeededRand, FollowsTheTwisterAndShufflesInOneCycle) {
    SeededRand random(5489);
    EXPECT_EQ(random.rand(), 3499211612u);
    for (int round = 0; round < 20; ++round) {
        std::vector list{1, 2, 3};
        random.arrayShuffle(list);
        EXPECT_THAT(list, AnyOf(ElementsAre(2, 3, 1), ElementsAre(3, 1, 2)));
    }
}
