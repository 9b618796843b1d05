// The element that shows a particle effect.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElement.h"
#include "glimmet/particle/GlimEmitterConfig.h"
#include "glimmet/particle/Particle.h"
#include "glimmet/particle/VertexData.h"

#include <limits>

class UpdateEvent;

// Every particle is picked when the emitter joins a stage; after that the GPU works out where it is from the time
// alone. So a change to the settings' gravity, smallest radius or blending shows at once, and any other only after
// bind() has run again. Particles live in the emitter's own space, and take no alpha, tint, mask or taps.
class GlimEmitter : public GlimElement {
public:
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    // Flipped by the developer console; emitters run whatever it says.
    static bool& Enabled;

    // Without a texture it takes that of the settings, and throws std::invalid_argument when they have none.
    explicit GlimEmitter(Ref<GlimEmitterConfig> config, Ref<GlimTexture> texture = {});

    // Emits for `duration` seconds of game time, from the beginning. Once the last particle has died the emitter
    // leaves its parent, if asked to, and runs `onDone`. May be called before the emitter is on a stage.
    void start(double duration = FOREVER, bool autoRemove = true, const Callback<>& onDone = {});
    // The effect ends one particle life from now.
    void stop() { _emissionTime = 0; }
    bool running() const { return _emissionTime > 0; }

    // Where particles are born. Moving it carries a radial effect along, but not the particles of a gravity effect.
    double emitterX() const { return _emitterPosition.x; }
    double emitterY() const { return _emitterPosition.y; }
    void setEmitterX(double x) { _emitterPosition.x = x; }
    void setEmitterY(double y) { _emitterPosition.y = y; }
    // Copies the target's x and y into the emitter position on every frame, until it is null or has gone.
    void follow(const Ref<GlimElement>& target) { _followed = target; }

    // For an effect over much of a still screen: what the screen draws beneath it is kept as a picture, so that its
    // particles moving redraw none of that.
    void setKeepsWhatLiesBeneath(bool keeps) { _keepsBeneath = keeps; }
    // Draws each particle only where its texture has ink, in a quad for each part (InkParts), from the next time that
    // it goes on stage, where the parts are found: for a texture that is mostly clear, the same picture for a fraction
    // of the pixels.
    void setDrawsOnlyInk(bool only) { _onlyInk = only; }

    const Ref<GlimEmitterConfig>& getConfig() const { return _config; }
    const Ref<GlimTexture>& texture() const { return _texture; }

    void bind() override;
    void dispose() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    bool usesAtlas(const GlimTextureAtlas& atlas) const override;

private:
    Rect reachOfParticles() const;
    void placeParticles(const Matrix& transform);
    // One place in the pool: its particle shows from `start` on, and is born again every `life` seconds, until `stop`
    // as its vertices hold it.
    struct Slot {
        double start;
        double life;
        double stop = 0;
        Particle particle;

        double stopTime(double emissionTime) const;
    };

    void buildPool();
    void findParts();
    void releasePool();
    void rewriteStopTimes(double emissionTime);
    void onFrameUpdate(const UpdateEvent& event);
    void finish();

    Ref<GlimEmitterConfig> _config;
    Ref<GlimTexture> _texture;
    Point _emitterPosition;
    // Where the emitter was when its particles were made, which the gravity's keep.
    Point _poolOrigin;
    WeakRef<GlimElement> _followed;

    // Seconds between the starts of two slots.
    double _spacing = 0;
    // Seconds left to emit; it runs on below zero while the last particles die.
    double _emissionTime = 0;
    double _timePassed = 0;
    // From a start until the end of the effect.
    bool _active = false;
    bool _autoRemove = true;
    bool _keepsBeneath = false;
    bool _onlyInk = false;
    // Of the texture, in shares of its sides: each is a quad of every particle.
    std::vector<Rect> _parts{VertexData::WHOLE};
    Callback<> _onDone;

    std::vector<Slot> _slots;
    // Scratch of each frame: where the particles lie, in clip space.
    std::vector<Rect> _placed;
    VertexData _vertexData;
    Ref<platform::gpu::VertexBuffer> _vertices;
    Ref<platform::gpu::IndexBuffer> _indices;
    Subscription _frames;
};
