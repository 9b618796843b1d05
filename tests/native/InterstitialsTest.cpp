// When an interstitial may show, and the turns of the cross-promotions.
#include "platform/services/Interstitials.h"
#include "FakeService.h"
#include "base/Json.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/native/ChartboostInterface.h"
#include "support/CoreFixture.h"

using namespace ChartboostInterface;
namespace Ads = platform::Interstitials;

// Tests the ad rules against a fake native service that reports an ad as loaded before init()
// runs. Status events are sent by hand and the clock is stepped, while shows() reads from the
// recorded calls whether a request reached the service. The cross-promotion test needs only the
// settings and the count of earlier shows.
class InterstitialRules : public CoreFixture {
protected:
    InterstitialRules() {
        service->results.set("hasInterstitial", true);
        init();
    }

    bool shows(const char* placement) {
        service->calls.clear();
        showInterstitial(placement);
        return service->calls.contains("showInterstitial");
    }

    Ref<FakeService> service = make<FakeService>(Ads::EXTENSION_ID);
};

TEST_F(InterstitialRules, KeepsAdsApartAndSkipsOneResumeAfterATap) {
    service->onStatus(Ads::DISPLAYED, placementLaunch);
    EXPECT_FALSE(shows(placementMapScreen));
    service->onStatus(Ads::CLICKED, placementLaunch);
    service->onStatus(Ads::CLOSED, placementLaunch);
    advanceSeconds(0.8);
    EXPECT_FALSE(shows(placementMapScreen));
    EXPECT_FALSE(shows(placementResume));
    // 0.8 s after the close is too soon, 1.1 s is enough. The resume refused at 0.8 s does not use
    // up the skip left by the tap, so the next resume is refused as well.
    advanceSeconds(0.3);
    EXPECT_TRUE(shows(placementMapScreen));
    EXPECT_FALSE(shows(placementResume));
    EXPECT_TRUE(shows(placementResume));
}

TEST_F(InterstitialRules, CrossPromotionsTakeTurnsOfThree) {
    GameSettings::ChartboostCrossPromoEnabled = true;
    GameSettings::ChartboostCrossPromoConfig = Json::parseOrThrow(R"([{"name": "A"}, {"name": ""}, {"name": "B"}])");
    std::string order;
    for (int show = 0; show < 10; ++show) {
        const std::string name = getBestCrossPromoToShow()["name"].asString();
        showedCrossPromo(name);
        order += name;
    }
    // The entry with an empty name gets no turn.
    EXPECT_EQ(order, "AAABBBAAAB");
}
