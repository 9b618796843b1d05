// Every particle effect of the registry running side by side, each under its name.
#include "gallery/Screen.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/effects/Particles.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <string_view>

namespace {

// The sheet on display, shared by showAll, showWide and endAll. The layer owns it and this only
// watches. There is room for one sheet, so endAll has to run before the next is shown, or the
// earlier one can no longer be found and removed.
WeakRef<GlimElementContainer> shown;

// The table points at the registry's references instead of copying them, so it can be built before
// the configs are filled in; they are read when startCells makes the emitters. An entry's position
// decides its cell, and its name is both the label and the key for SCREEN_WIDE.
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

// Eight columns by four rows hold exactly the 32 effects. A 33rd would have index 32, land in row
// 4 at y = 768 and fall below the screen, so the 4 in CELL_HEIGHT must grow with the table.
constexpr int COLUMNS = 8;
constexpr double CELL_WIDTH = 1024.0 / COLUMNS;
constexpr double CELL_HEIGHT = 768.0 / 4;
constexpr double SHEET_SECONDS = 1.2;

// These play over the whole screen and build up over seconds: their cells show a small screen, started earlier.
constexpr const char* SCREEN_WIDE[] = {"DiscoLights", "FlawlessVignette"};
// Total running time of the wide effects at the end of showAll; it must not be less than
// SHEET_SECONDS, since the difference is waited for.
constexpr double SCREEN_WIDE_SECONDS = 6;
constexpr uint32_t SMALL_SCREEN_GREEN = 0x2B5236;

bool fillsTheScreen(std::string_view name) {
    // The string_view makes this compare the characters, not the addresses of the two literals.
    return std::ranges::find(SCREEN_WIDE, name) != std::end(SCREEN_WIDE);
}

// The emitter's own place inside its cell.
Ref<GlimElementContainer> holderIn(GlimElementContainer& cell, Rect box, bool screenWide) {
    // An ordinary effect gets a holder in the middle of its box. Smoke, at index 11, has column 3
    // and row 1, so its box starts at (384, 192) and its holder stands at (448, 288).
    const auto holder = cell.addChild(make<GlimElementContainer>());
    if (!screenWide) {
        holder->setPosition(box.x + box.width / 2, box.y + box.height / 2);
        return holder;
    }
    // The small screen is as wide as the cell: 128 / 1024 gives a scale of 0.125 and a height of
    // 96, which leaves 48 above and 48 below in a cell 192 high.
    const double scale = box.width / 1024;
    holder->setScale(scale);
    holder->setPosition(box.x, box.y + (box.height - 768 * scale) / 2);
    holder->addChild(make<GlimRect>(1024, 768, SMALL_SCREEN_GREEN));
    const auto centre = holder->addChild(make<GlimElementContainer>());
    // Given in full-screen units, since the holder's scale shrinks them with everything else
    // inside it.
    centre->setPosition(512, 384);
    return centre;
}

// The table's green over the whole visible width.
void addBackdrop(GlimElementContainer& sheet) {
    sheet.addChild(make<GlimRect>(AppBase::VisibleWidth, 768, 0x1E3A28))->setX(AppBase::VisibleOffset);
}

// Runs twice over the same sheet, once for each value of screenWide. Skipped entries still count
// in the index, so both passes together fill the grid without overlap.
void startCells(GlimElementContainer& sheet, bool screenWide) {
    clips::TextFormat format;
    format.size = 11;
    format.color = 0xFFFFFF;
    for (int index = 0; index < std::ssize(EFFECTS); ++index) {
        const auto& [name, config] = EFFECTS[index];
        if (fillsTheScreen(name) != screenWide) continue;
        const int row = index / COLUMNS;
        const Rect box{index % COLUMNS * CELL_WIDTH, row * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT};
        // The cell stays at the sheet's origin and serves to clip; the box positions are sheet
        // coordinates, applied to the holder inside it.
        const auto cell = sheet.addChild(make<GlimElementContainer>());
        // A scissor is measured from the visible left edge, which lies left of the 4:3 screen on a wide one.
        cell->setScissorRect(box.translated({-static_cast<double>(AppBase::VisibleOffset), 0}));
        holderIn(*cell, box, screenWide)->addChild(make<GlimEmitter>(*config))->start();
        // The label is a child of the sheet and not of the cell, so it is neither clipped nor
        // scaled, and it is added after the emitter of its cell.
        sheet.addChild(make<GlimTextRendered>(CELL_WIDTH, 16, name, format))->setPosition(box.x + 4, box.y + 2);
    }
}

void showAll(drive::Session& session) {
    const auto sheet = GlimStage::current()->getLayerTop()->addChild(make<GlimElementContainer>());
    shown = sheet;
    addBackdrop(*sheet);
    startCells(*sheet, true);
    // The wide effects get a head start of 6 - 1.2 = 4.8 seconds. After the second wait they have
    // run for 6 seconds and the others for 1.2.
    session.wait(SCREEN_WIDE_SECONDS - SHEET_SECONDS);
    startCells(*sheet, false);
    session.wait(SHEET_SECONDS);
}

void endAll() {
    // The lock yields nothing if the sheet is already gone, so closing twice does no harm.
    if (const auto sheet = shown.lock()) sheet->removeFromParent();
}

// The effects that fill the screen, over the table's green.
void showWide(drive::Session& session, const Ref<GlimEmitterConfig>& config, Point at = {512, 384}) {
    const auto sheet = GlimStage::current()->getLayerTop()->addChild(make<GlimElementContainer>());
    shown = sheet;
    addBackdrop(*sheet);
    const auto emitter = sheet->addChild(make<GlimEmitter>(config));
    emitter->setPosition(at.x, at.y);
    emitter->start();
    // Long enough for effects that build up slowly, and equal to SCREEN_WIDE_SECONDS.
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
        // The config is read afresh for this showing. The temporary lives until showWide returns,
        // so the reference stays valid through its wait.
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
