// The power-ups that stand in for the choices a video's reward left out.
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "platform/Random.h"
#include "support/EvenDraws.h"

namespace {

TEST(VideoAlternates, EachPowerUpFromTheDeFuserToTheBullseyeComesUpAsOften) {
    platform::Random::seed(72);
    constexpr int DRAWS = 7 * 200;
    std::vector<int> items;
    items.reserve(DRAWS);
    for (int draw = 0; draw < DRAWS; ++draw) items.push_back(RewardedVideoInterface::madeUpAlternate());
    EXPECT_TRUE(drawnEvenly(items, PremiumItems::ITEMID_DEFUSER, PremiumItems::ITEMID_BULLSEYE));
}

} // namespace
