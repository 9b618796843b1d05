// Loads the particle pictures and settings.
#include "pelmo/effects/Particles.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/particle/GlimEmitterConfig.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/RedrawnBitmapSource.h"
#include "platform/Files.h"
#include "platform/clips/SvgImage.h"

#include <fmt/format.h>

namespace Particles {

namespace {

// The references name the global handles themselves, so init() can assign through this constant
// table. Each handle belongs in one row; BombTexture has none because init() gives it another
// picture.
constexpr struct {
    Ref<GlimTexture>& texture;
    const char* file;
} PICTURES[] = {
    {FlameTexture, "flame.svg"},
    {EmberTexture, "ember.svg"},
    {DiscoLightsTexture, "particleDiscoSquare.svg"},
    {SoilTexture, "texture_soil.svg"},
    {RainTexture, "rain.svg"},
    {SnowTexture, "snow.svg"},
    {BeamTexture, "beam.svg"},
    {StarTexture, "particleStar.svg"},
    {CoinTexture, "Coin.svg"},
    {WaterTexture, "water_particle.svg"},
    {SandTexture, "sand_particle.svg"},
    {GrassTexture, "grass.svg"},
    {CardDebrisTexture, "burnmask.svg"},
};

// The texture is a reference to a handle that is still empty when this table is set up. It is read
// only when init() reaches the row, so a picture named here must have been loaded by then.
constexpr struct {
    Ref<GlimEmitterConfig>& config;
    const char* file;
    const Ref<GlimTexture>& texture;
} EFFECTS[] = {
    {FlameConfig, "particle_flameburst.pex", FlameTexture},
    {VaveWideConfig, "particle_OnVaveWide.pex", FlameTexture},
    {BeamConfig, "beam.pex", BeamTexture},
    {PlasmaConfig, "plasma.pex", BeamTexture},
    {BombConfig, "particle_Bomb.pex", BombTexture},
    {DiscoLightsConfig, "particle_Discoball.pex", DiscoLightsTexture},
    {LuckyConfig, "particle_Lucky.pex", EmberTexture},
    {SoilConfig, "particle_SoilExplode.pex", SoilTexture},
    {CoinConfig, "particle_coins.pex", CoinTexture},
    {FlawlessVignetteConfig, "particle_VignetteFlawless.pex", StarTexture},
    {FlawlessCardConfig, "particle_CardFlawless.pex", StarTexture},
    {SmokeConfig, "particle_smoke.pex", EmberTexture},
    {WaterConfig, "particle_water.pex", WaterTexture},
    {SandConfig, "particle_sand.pex", SandTexture},
    {RoughConfig, "particle_rough.pex", GrassTexture},
    {SmallBurstConfig, "particle_small_burst.pex", EmberTexture},
    {LargeBurstConfig, "particle_large_burst.pex", EmberTexture},
    {FireworksConfig, "particle_fireworks.pex", StarTexture},
    {FlameTrailConfig, "particle_flameTrail.pex", FlameTexture},
    {FlameTrailExplosionConfig, "particle_cardTrailExplosion.pex", FlameTexture},
    {BullseyeSmokeConfig, "particle_bullseyeSmoke.pex", EmberTexture},
    {BullseyeCardDebrisConfig, "particle_bullseyeCardDebris.pex", CardDebrisTexture},
    {DefuseSparkleConfig, "particle_defuserSparkle.pex", StarTexture},
    {DefuseSparkleGreenConfig, "particle_defuserSparkleGreen.pex", StarTexture},
    {XRayActivateConfig, "particle_xrayActivate.pex", FlameTexture},
    {XRayVortexConfig, "particle_xrayVortex.pex", EmberTexture},
    {JokerWildConfig, "particle_jokerWild.pex", EmberTexture},
    {NewStarConfig, "particle_newStar.pex", EmberTexture},
    {DirtMoundConfig, "particle_dirtMound.pex", SoilTexture},
    {DirtPathConfig, "particle_dirtPath.pex", SoilTexture},
    {BulbSparksConfig, "bulb_sparks.pex", EmberTexture},
    {PlacardMultiplierTrailConfig, "placardMultiTrail.pex", StarTexture},
};

platform::Path folder() {
    return platform::Files::packagedDir() / "particles";
}

// Kept in memory for the emitters to find its ink, and drawn again from the file's drawing as the density changes.
Ref<GlimTexture> readPicture(const char* file) {
    // The text is kept by the builder below, so that later redraws need not read the file again.
    const std::string svg = platform::Files::readText(folder() / "pictures" / file).value_or("");
    const double density = GlimUtils::ScreenPixelDensity;
    Ref<clips::Bitmap> first = clips::rasteriseSvg(svg, density);
    if (!first) throw std::runtime_error(fmt::format("particle picture {} cannot be read", file));
    // The picture read to learn its size is the first one kept.
    const CustomTextureSource::SizedBuilder paint = [svg, first, density](int, int, double scale) mutable {
        // The first call takes the kept bitmap out of the lambda, which is why the lambda is
        // mutable. It is used only if the scale is 1; otherwise it is dropped and the drawing is
        // made anew. With a density of 2 and a scale of 1.5, that is at 3. The requested width and
        // height are ignored, because the drawing and the density settle the size.
        const Ref<clips::Bitmap> measured = std::exchange(first, nullptr);
        return measured && scale == 1 ? measured : clips::rasteriseSvg(svg, density * scale);
    };
    // The size is still read from first here, so the lambda must capture it by copy and not by
    // move.
    return GlimTexture::fromAtlas(
        make<GlimTextureAtlas>(make<RedrawnBitmapSource>(paint, first->width(), first->height(), density)));
}

} // namespace

// The order matters: pictures, then the shared bomb picture, then the settings that take them as
// defaults. An unreadable file throws out of here and leaves the handles after it unfilled.
void init() {
    for (const auto& picture : PICTURES) picture.texture = readPicture(picture.file);
    // Both handles now share one texture object. This must come before the settings, because
    // BombConfig's row reads BombTexture.
    BombTexture = BeamTexture;
    for (const auto& effect : EFFECTS) effect.config = readConfig(effect.file, effect.texture);
}

// The given texture is handed on to the settings as their default. init() uses this for its whole
// table, and other callers can use it for files that are not listed there.
Ref<GlimEmitterConfig> readConfig(std::string_view pex, const Ref<GlimTexture>& defaultTexture) {
    const std::optional<std::string> document = platform::Files::readText(folder() / pex);
    // Only a failed read ends here; a file that exists but is empty goes on to the parser.
    if (!document) throw std::runtime_error(fmt::format("particle settings {} cannot be read", pex));
    try {
        return make<GlimEmitterConfig>(*document, defaultTexture);
    } catch (const std::runtime_error& error) {
        // The parser sees only the text and not where it came from, so the file's name is added to
        // its message here.
        throw std::runtime_error(fmt::format("particle settings {}: {}", pex, error.what()));
    }
}

} // namespace Particles
