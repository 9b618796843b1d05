// Every particle effect of the registry running side by side, each under its name.
#include "gallery/Screen.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/effects/Particles.h"

namespace {

WeakRef<GlimElementContainer> shown;

const std::pair<const char*, const Ref<GlimEmitterConfig>*> EFFECTS[] = {
    {"Flame", &Particles::FlameConfig},
    {"VaveWide", &Particles::VaveWideConfig},
    {"Beam", &Particles::BeamConfig},
    {"Plasma", &Particles::PlasmaConfig},
    {"Bomb", &Particles::BombConfig},
    {"DiscoLights", &Particles::DiscoLightsConfig},
    {"Lucky", &Particles::LuckyConfig},
    {"Soil", &Particles::SoilConfig},
    {"Coin", &Particles::CoinConfig},
    {"FlawlessVignette", &Particles::FlawlessVignetteConfig},
    {"FlawlessCard", &Particles::FlawlessCardConfig},
    {"Smoke", &Particles::SmokeConfig},
    {"Water", &Particles::WaterConfig},
    {"Sand", &Particles::SandConfig},
    {"Rough", &Particles::RoughConfig},
    {"SmallBurst", &Particles::SmallBurstConfig},
    {"LargeBurst", &Particles::LargeBurstConfig},
    {"Fireworks", &Particles::FireworksConfig},
    {"FlameTrail", &Particles::FlameTrailConfig},
    {"FlameTrailExplosion", &Particles::FlameTrailExplosionConfig},
    {"BullseyeSmoke", &Particles::BullseyeSmokeConfig},
    {"BullseyeCardDebris", &Particles::BullseyeCardDebrisConfig},
    {"DefuseSparkle", &Particles::DefuseSparkleConfig},
    {"DefuseSparkleGreen", &Particles::DefuseSparkleGreenConfig},
    {"XRayActivate", &Particles::XRayActivateConfig},
    {"XRayVortex", &Particles::XRayVortexConfig},
    {"JokerWild", &Particles::JokerWildConfig},
    {"NewStar", &Particles::NewStarConfig},
    {"DirtMound", &Particles::DirtMoundConfig},
    {"DirtPath", &Particles::DirtPathConfig},
    {"BulbSparks", &Particles::BulbSparksConfig},
    {"PlacardMultiplierTrail", &Particles::PlacardMultiplierTrailConfig},
};

constexpr int COLUMNS = 8;
constexpr double CELL_WIDTH = 1024.0 / COLUMNS;
constexpr double CELL_HEIGHT = 768.0 / 4;

void showAll(drive::Session& session) {
    const auto sheet = GlimStage::current()->getLayerTop()->addChild(make<GlimElementContainer>());
    shown = sheet;
    sheet->addChild(make<GlimRect>(1024, 768, 0x1E3A28));
    clips::TextFormat format;
    format.size = 11;
    format.color = 0xFFFFFF;
    for (int index = 0; index < std::ssize(EFFECTS); ++index) {
        const auto& [name, config] = EFFECTS[index];
        const double left = index % COLUMNS * CELL_WIDTH;
        const int row = index / COLUMNS;
        const double top = row * CELL_HEIGHT;
        const auto cell = sheet->addChild(make<GlimElementContainer>());
        cell->setScissorRect(Rect{left, top, CELL_WIDTH, CELL_HEIGHT});
        const auto emitter = cell->addChild(make<GlimEmitter>(*config));
        emitter->setPosition(left + CELL_WIDTH / 2, top + CELL_HEIGHT / 2);
        emitter->start();
        sheet->addChild(make<GlimTextRendered>(CELL_WIDTH, 16, name, format))->setPosition(left + 4, top + 2);
    }
    session.wait(1.2);
}

void endAll() {
    if (const auto sheet = shown.lock()) sheet->removeFromParent();
}

// The effects that fill the screen, over the table's green.
void showWide(drive::Session& session, const Ref<GlimEmitterConfig>& config, Point at = {512, 384}) {
    const auto sheet = GlimStage::current()->getLayerTop()->addChild(make<GlimElementContainer>());
    shown = sheet;
    sheet->addChild(make<GlimRect>(1024, 768, 0x1E3A28));
    const auto emitter = sheet->addChild(make<GlimEmitter>(config));
    emitter->setPosition(at.x, at.y);
    emitter->start();
    session.wait(6);
}

const Screen particles("effects-particles", &showAll, &endAll);
const Screen disco(
    "effects-particles-disco", [](drive::Session& session) { showWide(session, Particles::DiscoLightsConfig); },
    &endAll);
const Screen vignette(
    "effects-particles-vignette", [](drive::Session& session) { showWide(session, Particles::FlawlessVignetteConfig); },
    &endAll);
// The weather of the map, from its top left corner.
const Screen rain(
    "effects-particles-rain",
    [](drive::Session& session) {
        showWide(session, Particles::readConfig(Particles::RainPex, Particles::RainTexture), {0, 0});
    },
    &endAll);
const Screen snow(
    "effects-particles-snow",
    [](drive::Session& session) {
        showWide(session, Particles::readConfig(Particles::SnowPex, Particles::SnowTexture), {0, 0});
    },
    &endAll);

} // namespace
