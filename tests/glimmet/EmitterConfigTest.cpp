// Reading particle settings, and the particles picked from them.
#include "glimmet/particle/GlimEmitterConfig.h"

#include <gmock/gmock.h>
#include <numbers>

using platform::gpu::BlendFactor;
using std::numbers::pi;
using testing::AllOf, testing::Ge, testing::Le, testing::StrEq, testing::ThrowsMessage;

namespace {

// The settings go inside a root element, so a test names just those it is about and the others
// keep their defaults.
Ref<GlimEmitterConfig> parse(const std::string& settings) {
    return make<GlimEmitterConfig>("<effect>" + settings + "</effect>");
}

} // namespace

TEST(EmitterConfig, TurnsTheDocumentsUpwardAxisIntoTheScreens) {
    const auto config = parse(R"(<angle value="90"/><angleVariance value="90"/><gravity x="5" y="-1e2"/>
        <rotationEnd value="180"/><rotatePerSecond value="180"/>)");
    // Up, at 90 degrees, is 270 on a screen whose y grows downwards, hence 1.5 pi in radians. A
    // variance has no direction, so it is converted without being turned.
    EXPECT_DOUBLE_EQ(config->mEmitAngle, 1.5 * pi);
    EXPECT_DOUBLE_EQ(config->mEmitAngleVariance, pi / 2);
    EXPECT_EQ(config->mGravityX, 5);
    EXPECT_EQ(config->mGravityY, 100);
    EXPECT_DOUBLE_EQ(config->mEndRotation, -pi);
    // Unlike the end rotation above, this speed keeps its sign.
    EXPECT_DOUBLE_EQ(config->mRotatePerSecond, pi);
}

TEST(EmitterConfig, AppliesLimitsAndDefaults) {
    const auto config = parse(R"(<maxParticles value="10000"/><particleLifeSpan value="0"/>
        <blendFuncDestination value="1.0"/>)");
    EXPECT_EQ(config->mMaxNumParticles, 8192);
    // A setting of 0 is raised to 0.01, so the stored lifespan stays above zero.
    EXPECT_EQ(config->mLifespan, 0.01);
    EXPECT_EQ(config->mBlendFactorSource, BlendFactor::SourceAlpha);
    EXPECT_EQ(config->mBlendFactorDestination, BlendFactor::One);
    EXPECT_EQ(parse(R"(<blendFuncSource value="0"/>)")->mBlendFactorSource, BlendFactor::Zero);
    EXPECT_EQ(parse(R"(<maxParticles value="-5"/>)")->mMaxNumParticles, 0);
}

TEST(EmitterConfig, RefusesBrokenDocuments) {
    EXPECT_THAT([] { parse(R"(<blendFuncSource value="2"/>)"); },
                ThrowsMessage<std::runtime_error>(StrEq("unsupported blending function: 2")));
    // The wrapper's closing tag lands inside the unfinished one, so the document is malformed.
    EXPECT_THROW(parse("<speed"), std::runtime_error);
}

TEST(EmitterConfig, EveryLifeLastsAFrameEvenWhenTheSettingsCannot) {
    const auto varied = parse(R"(<particleLifeSpan value="0.1"/><particleLifespanVariance value="-0.5"/>)");
    // Lives are drawn at random from 0.1 give or take 0.5, hence the many tries: 0.6 is the
    // longest, and whatever falls below a thirtieth of a second, even below zero, is raised to it.
    for (int i = 0; i < 200; ++i) EXPECT_THAT(varied->initParticle({}, 1).totalTime, AllOf(Ge(1.0 / 30), Le(0.6)));
    EXPECT_EQ(parse(R"(<particleLifeSpan value="0.02"/>)")->initParticle({}, 1).totalTime, 1.0 / 30);
}

TEST(EmitterConfig, ACloneChangesAlone) {
    const auto config = parse(R"(<startColor red="1"/><speed value="7"/>)");
    const auto copy = config->clone();
    copy->mStartColor.red = 0;
    EXPECT_EQ(config->mStartColor.red, 1);
    EXPECT_EQ(copy->mSpeed, 7);
}
