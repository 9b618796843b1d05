/*
 * Starts the particle bursts for hazards at a card's position on the board in play. Rough and
 * normally cleared crabgrass also lose their overlay 0.1 seconds later, under cover of the burst,
 * while a triggered card keeps its picture.
 */
#include "pelmo/table/hazards/HazardEffects.h"

#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "zeph/TimeMan.h"

namespace {

// Seconds.
constexpr double WATER_TIME = 0.2;
constexpr double SAND_TIME = 0.3;
constexpr double ROUGH_TIME = 0.2;
constexpr double OVERLAY_DELAY = 0.1;

struct GrassBurst {
    int particles;
    double lifespan;
    double time;
};

constexpr GrassBurst CRABGRASS_BURST{200, 0.5, 0.2};
constexpr GrassBurst TRIGGER_BURST{300, 2.5, 0.4};
constexpr double GRASS_LIFESPAN_VARIANCE = 0.5;

void scatterGrass(const GameCard& card, const GrassBurst& burst) {
    // The coin configuration is shared, so it is cloned before the grass values are written into
    // it.
    const auto config = Particles::CoinConfig->clone();
    config->mMaxNumParticles = burst.particles;
    config->mLifespan = burst.lifespan;
    config->mLifespanVariance = GRASS_LIFESPAN_VARIANCE;
    burstAt(GameBoard::Singleton->StageEffects, card.position(), config, burst.time, Particles::GrassTexture);
}

} // namespace

Ref<GlimEmitter> Hazard::startWaterAnimation(const Ref<GameCard>& card) {
    return burstAt(GameBoard::Singleton->StageEffects, card->position(), Particles::WaterConfig, WATER_TIME);
}

void Hazard::startSandAnimation(const Ref<GameCard>& card) {
    burstAt(GameBoard::Singleton->StageEffects, card->position(), Particles::SandConfig, SAND_TIME);
}

void Hazard::startCrabgrassAnimation(const Ref<GameCard>& card) {
    scatterGrass(*card, CRABGRASS_BURST);
    // Unlike startRoughAnimation(), this removes the overlay without checking for a new hazard.
    TimeMan::callAfter({card, &GameCard::removeHazardOverlay}, OVERLAY_DELAY);
}

void Hazard::startTriggerAnimation(const Ref<GameCard>& card) {
    scatterGrass(*card, TRIGGER_BURST);
}

Ref<GlimEmitter> Hazard::startRoughAnimation(const Ref<GameCard>& card) {
    TimeMan::callAfter(
        [card] {
            // Spreading crabgrass may have reached it meanwhile.
            if (!card->hasHazard()) card->removeHazardOverlay();
        },
        OVERLAY_DELAY);
    // The emitter is returned so that RoughFlight can move it along with the card. It sits on
    // CardStage, whereas the other bursts use StageEffects.
    return burstAt(GameBoard::Singleton->CardStage, card->position(), Particles::RoughConfig, ROUGH_TIME,
                   Particles::GrassTexture);
}
