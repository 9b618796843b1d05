// The packaged particle effects.
#include "pelmo/effects/Particles.h"

#include "glimmet/particle/GlimEmitterConfig.h"
#include "glimmet/texture/GlimTexture.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

using testing::HasSubstr, testing::IsEmpty, testing::Not, testing::ThrowsMessage;
using ParticleRegistry = PlatformFixture;

// Reads the registry's shared textures and configurations after init, then puts every file of the
// packaged particles directory through readConfig, so a newly added file is checked without a
// change here. The second test gives readConfig a truncated file and an absent one.
TEST_F(ParticleRegistry, LoadsItsPicturesAndEveryFileDescribesSomethingVisible) {
    Particles::init();
    EXPECT_EQ(Particles::RainTexture->width(), 369);
    EXPECT_EQ(Particles::BombConfig->mDefaultTexture, Particles::BeamTexture);
    EXPECT_EQ(Particles::VaveWideConfig->mDefaultTexture, Particles::FlameTexture);

    const std::vector<platform::Path> files = platform::Files::list(platform::Files::packagedDir() / "particles");
    // An empty listing would let the loop pass with nothing checked.
    ASSERT_THAT(files, Not(IsEmpty()));
    for (const platform::Path& file : files) {
        const auto config = Particles::readConfig(file.filename().string(), Particles::EmberTexture);
        EXPECT_GT(config->mMaxNumParticles, 0) << file;
        // A lifespan of 0.5 with a variance of 0.5 could leave a particle no life; 1.0 with 0.4
        // leaves at least 0.6.
        EXPECT_GT(config->mLifespan, config->mLifespanVariance) << file;
        EXPECT_GT(config->mStartSize * config->mStartColor.alpha, 0) << file;
    }
}

TEST_F(ParticleRegistry, NamesAMissingOrBrokenFile) {
    const platform::Path broken = dataDir() / "broken.pex";
    platform::Files::write(broken, Bytes{'<', 'a'});
    // The error must repeat the name as it was passed, full path or bare.
    for (const std::string& file : {broken.string(), std::string("missing.pex")}) {
        EXPECT_THAT([&] { Particles::readConfig(file, {}); }, ThrowsMessage<std::runtime_error>(HasSubstr(file)));
    }
}
