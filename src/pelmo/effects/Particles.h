// The game's particle effects, read once from assets/particles/.
#pragma once

#include "base/Ref.h"

#include <string_view>

class GlimEmitterConfig;
class GlimTexture;

// Everything is empty until init. An effect is used as it stands,
//     layer->addChild(make<GlimEmitter>(Particles::LuckyConfig))->start(0.1);
// or cloned first, because a change to it holds for all of its emitters.
namespace Particles {

void init();

// New settings from one of the files. Throws a std::runtime_error that names a missing or malformed one.
Ref<GlimEmitterConfig> readConfig(std::string_view pex, const Ref<GlimTexture>& defaultTexture);

// The map's weather reads these itself, to adjust them to the region.
inline constexpr std::string_view RainPex = "rain.pex";
inline constexpr std::string_view SnowPex = "snow.pex";

inline Ref<GlimTexture> FlameTexture;
inline Ref<GlimTexture> EmberTexture;
inline Ref<GlimTexture> DiscoLightsTexture;
inline Ref<GlimTexture> SoilTexture;
inline Ref<GlimTexture> RainTexture;
inline Ref<GlimTexture> SnowTexture;
inline Ref<GlimTexture> BeamTexture;
inline Ref<GlimTexture> BombTexture;
inline Ref<GlimTexture> StarTexture;
inline Ref<GlimTexture> CoinTexture;
inline Ref<GlimTexture> WaterTexture;
inline Ref<GlimTexture> SandTexture;
inline Ref<GlimTexture> GrassTexture;
inline Ref<GlimTexture> CardDebrisTexture;

inline Ref<GlimEmitterConfig> FlameConfig;
inline Ref<GlimEmitterConfig> VaveWideConfig;
inline Ref<GlimEmitterConfig> BeamConfig;
inline Ref<GlimEmitterConfig> PlasmaConfig;
inline Ref<GlimEmitterConfig> BombConfig;
inline Ref<GlimEmitterConfig> DiscoLightsConfig;
inline Ref<GlimEmitterConfig> LuckyConfig;
inline Ref<GlimEmitterConfig> SoilConfig;
inline Ref<GlimEmitterConfig> CoinConfig;
inline Ref<GlimEmitterConfig> FlawlessVignetteConfig;
inline Ref<GlimEmitterConfig> FlawlessCardConfig;
inline Ref<GlimEmitterConfig> SmokeConfig;
inline Ref<GlimEmitterConfig> WaterConfig;
inline Ref<GlimEmitterConfig> SandConfig;
inline Ref<GlimEmitterConfig> RoughConfig;
inline Ref<GlimEmitterConfig> SmallBurstConfig;
inline Ref<GlimEmitterConfig> LargeBurstConfig;
inline Ref<GlimEmitterConfig> FireworksConfig;
inline Ref<GlimEmitterConfig> FlameTrailConfig;
inline Ref<GlimEmitterConfig> FlameTrailExplosionConfig;
inline Ref<GlimEmitterConfig> BullseyeSmokeConfig;
inline Ref<GlimEmitterConfig> BullseyeCardDebrisConfig;
inline Ref<GlimEmitterConfig> DefuseSparkleConfig;
inline Ref<GlimEmitterConfig> DefuseSparkleGreenConfig;
inline Ref<GlimEmitterConfig> XRayActivateConfig;
inline Ref<GlimEmitterConfig> XRayVortexConfig;
inline Ref<GlimEmitterConfig> JokerWildConfig;
inline Ref<GlimEmitterConfig> NewStarConfig;
inline Ref<GlimEmitterConfig> DirtMoundConfig;
inline Ref<GlimEmitterConfig> DirtPathConfig;
inline Ref<GlimEmitterConfig> BulbSparksConfig;
inline Ref<GlimEmitterConfig> PlacardMultiplierTrailConfig;

} // namespace Particles
