#include "pelmo/map/creatures/MapWeather.h"

#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/particle/GlimEmitterConfig.h"
#include "pelmo/effects/Particles.h"

MapWeather::MapWeather(std::string_view pex, const Ref<GlimTexture>& texture,
                       const std::function<void(GlimEmitterConfig&)>& adjust) {
    const Ref<GlimEmitterConfig> settings = Particles::readConfig(pex, texture);
    adjust(*settings);
    _emitter = addChild(make<GlimEmitter>(settings));
    // It falls over the whole map, whose picture beneath it seldom changes.
    _emitter->setKeepsWhatLiesBeneath(true);
    // Streaks and flakes are small in their squares: drawn whole, the clear squares of the rain cost more than the
    // whole map beneath them.
    _emitter->setDrawsOnlyInk(true);
}

const GlimEmitterConfig& MapWeather::settings() const {
    return *_emitter->getConfig();
}

bool MapWeather::falling() const {
    return _emitter && _emitter->running();
}

void MapWeather::start() {
    MapAnimation::start();
    if (_emitter) _emitter->start(GlimEmitter::FOREVER, false);
}

void MapWeather::pause() {
    MapAnimation::pause();
    if (_emitter) _emitter->stop();
}

void MapWeather::stop() {
    MapAnimation::stop();
    if (_emitter) _emitter->stop();
}

void MapWeather::cleanup() {
    if (const auto emitter = std::exchange(_emitter, {})) {
        emitter->stop();
        emitter->removeFromParent();
        // Leaving the stage does not release its particles.
        emitter->dispose();
    }
    MapAnimation::cleanup();
}

MapRain::MapRain(const std::string& mapType)
    : MapWeather(Particles::RainPex, Particles::RainTexture, [&](GlimEmitterConfig& rain) {
        if (mapType == "forest" || mapType == "emerald") rain.mSpeed *= 1.5;
        if (mapType == "forest") rain.mMaxNumParticles /= 2;
    }) {}

MapSnow::MapSnow(const std::string& mapType)
    : MapWeather(Particles::SnowPex, Particles::SnowTexture, [&](GlimEmitterConfig& snow) {
        if (mapType == "arctic") snow.mMaxNumParticles = 600;
        if (mapType == "alps") snow.mMaxNumParticles = 100;
    }) {}
