// Rain and snow: each region's own measure of them, and that they fall only while the map shows.
#include "pelmo/map/creatures/MapWeather.h"
#include "glimmet/particle/GlimEmitterConfig.h"
#include "pelmo/effects/Particles.h"
#include "support/UiFixture.h"

namespace {

class MapWeatherTest : public UiFixture {};

TEST_F(MapWeatherTest, EachRegionTakesItsOwnMeasureOfTheSettings) {
    // The expected values are worked out from the settings as read here, so retuning the rain or
    // snow settings needs no change to the factors below, while the 600 and 100 for snow are fixed
    // counts.
    const auto rain = Particles::readConfig(Particles::RainPex, Particles::RainTexture);
    const auto snow = Particles::readConfig(Particles::SnowPex, Particles::SnowTexture);
    // A name without a measure of its own, here "other", keeps the settings as read. The halving
    // for "forest" is an integer division, so an odd maximum of 301 would give 150.
    const struct {
        Ref<MapWeather> weather;
        double speed;
        int particles;
    } cases[] = {
        {make<MapRain>("forest"), rain->mSpeed * 1.5, rain->mMaxNumParticles / 2},
        {make<MapRain>("emerald"), rain->mSpeed * 1.5, rain->mMaxNumParticles},
        {make<MapRain>("other"), rain->mSpeed, rain->mMaxNumParticles},
        {make<MapSnow>("arctic"), snow->mSpeed, 600},
        {make<MapSnow>("alps"), snow->mSpeed, 100},
        {make<MapSnow>("other"), snow->mSpeed, snow->mMaxNumParticles},
    };
    for (const auto& [weather, speed, particles] : cases) {
        EXPECT_DOUBLE_EQ(weather->settings().mSpeed, speed);
        EXPECT_EQ(weather->settings().mMaxNumParticles, particles);
        weather->cleanup();
    }
    // The shared settings are left as they were.
    EXPECT_EQ(Particles::readConfig(Particles::RainPex, Particles::RainTexture)->mSpeed, rain->mSpeed);
}

TEST_F(MapWeatherTest, FallsFromStartToStopAndLeavesNothingAfterCleanup) {
    // Being on the layer is not enough: a second passes and nothing falls until start().
    const auto snow = layer->addChild(make<MapSnow>("arctic"));
    advanceSeconds(1);
    EXPECT_FALSE(snow->falling());
    snow->start();
    advanceSeconds(1);
    EXPECT_TRUE(snow->falling());
    snow->stop();
    // No frame runs in between, so falling() must turn false within stop() itself.
    EXPECT_FALSE(snow->falling());

    // Started again after a stop, then cleaned up while still falling; the second cleanup() must
    // find nothing left to do and do no harm.
    snow->start();
    snow->cleanup();
    snow->cleanup();
    EXPECT_FALSE(snow->falling());
    EXPECT_EQ(snow->numChildren(), 0);
}

} // namespace
