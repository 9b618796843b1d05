// Rain and snow over the whole screen, on the layer that stays put while the map scrolls.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

class GlimEmitter;
class GlimEmitterConfig;
class GlimTexture;

// Nothing falls until `start`; `pause` and `stop` let what is in the air fall on out.
class MapWeather : public MapAnimation {
public:
    // Each element reads its own copy of the settings, so that a region's changes stay its own.
    MapWeather(std::string_view pex, const Ref<GlimTexture>& texture,
               const std::function<void(GlimEmitterConfig&)>& adjust);

    const GlimEmitterConfig& settings() const;
    bool falling() const;

    void start() override;
    void pause() override;
    void stop() override;
    void cleanup() override;

private:
    Ref<GlimEmitter> _emitter;
};

// Heavier and faster in the emerald hills; in the forest as fast, with half the drops.
class MapRain : public MapWeather {
public:
    explicit MapRain(const std::string& mapType);
};

// A blizzard in the arctic, a few flakes in the alps.
class MapSnow : public MapWeather {
public:
    explicit MapSnow(const std::string& mapType);
};
