// Builds an emitter's pool of particles, keeps its time and draws it.
#include "glimmet/particle/GlimEmitter.h"
#include "base/Immortal.h"

#include "glimmet/GlimProgram.h"
#include "glimmet/particle/InkParts.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Switch {
    bool Enabled = true;
};

} // namespace

bool& GlimEmitter::Enabled = anchored<Switch>().Enabled;

namespace gpu = platform::gpu;

namespace {

// Seconds.
constexpr double MAX_STEP = 0.2;
// Stands for an endless emission and keeps infinity out of the vertices.
constexpr double UNLIMITED_STOP_TIME = 10000;
// How far the particle programs' rounding can move an age, or a radius, against its own size: a few float steps.
constexpr double AGE_ROUNDING = 1e-6;

// What 16-bit indices can reach, in quads.
constexpr int MAX_QUADS = 0x10000 / VertexData::VERTICES_PER_PARTICLE;
// More parts cost more vertices than they save pixels.
constexpr int MOST_PARTS = 6;

// The particle programs' vertex constants.
constexpr int HALF_GRAVITY = 8;
constexpr int TIME = 9;
constexpr int RADIAL_ORIGIN = 10;

// In the order of the particle programs' attributes.
constexpr struct {
    int offset;
    int floats;
} ATTRIBUTES[] = {
    {VertexData::POSITION_OFFSET, 3},   {VertexData::TEXCOORD_OFFSET, 2},      {VertexData::COLOR_OFFSET, 4},
    {VertexData::STARTTIME_OFFSET, 3},  {VertexData::OFFSETX_OFFSET, 2},       {VertexData::SCALE_OFFSET, 2},
    {VertexData::COLORDELTA_OFFSET, 4}, {VertexData::POSITIONDELTA_OFFSET, 4},
};

GlimProgram::Constant constant(double x, double y = 0, double z = 0, double w = 0) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

} // namespace

// The particle finishes the life that it is in when the emission ends.
double GlimEmitter::Slot::stopTime(double emissionTime) const {
    if (!std::isfinite(emissionTime)) return UNLIMITED_STOP_TIME;
    // A start of 0.5, a life of 2 and an emission of 3 give 0.5 + 2 * 2 = 4.5, the end of the
    // second life. A slot due after the emission ends gets a stop at its start or before, and so
    // never shows.
    return start + life * std::ceil((emissionTime - start) / life);
}

GlimEmitter::GlimEmitter(Ref<GlimEmitterConfig> config, Ref<GlimTexture> texture)
    : _config(std::move(config))
    , _texture(texture ? texture : _config->mDefaultTexture) {
    if (!_texture) throw std::invalid_argument("texture must not be null");
    // Births are spread evenly over one lifespan: 100 particles of 2 seconds start 0.02 seconds
    // apart. The test avoids a division by 0.
    if (_config->mMaxNumParticles > 0) _spacing = _config->mLifespan / _config->mMaxNumParticles;
    setInteractive(false);
}

void GlimEmitter::start(double duration, bool autoRemove, const Callback<>& onDone) {
    // Compared before _emissionTime is overwritten. Without a pool there is nothing to rewrite, as
    // buildPool works out the stop times itself.
    if (_vertices && duration != _emissionTime) rewriteStopTimes(duration);
    _emissionTime = duration;
    // Ages follow from this clock, so setting it to 0 replays the pool from its first birth.
    _timePassed = 0;
    _active = true;
    _autoRemove = autoRemove;
    _onDone = onDone;
}

// Walks the vertices in the order in which buildPool wrote them: slot by slot, with one quad for
// each part. The vertex number runs on across slots.
void GlimEmitter::rewriteStopTimes(double emissionTime) {
    int vertex = 0;
    const auto vertices = static_cast<int>(_parts.size()) * VertexData::VERTICES_PER_PARTICLE;
    for (Slot& slot : _slots) {
        slot.stop = slot.stopTime(emissionTime);
        for (int corner = 0; corner < vertices; ++corner) {
            _vertexData.setValue(vertex++, VertexData::STOPTIME_OFFSET, slot.stop);
        }
    }
    _vertices->upload(_vertexData.rawData());
}

void GlimEmitter::bind() {
    releasePool();
    buildPool();
    _frames = TimeMan::frameListen({this, &GlimEmitter::onFrameUpdate});
}

void GlimEmitter::dispose() {
    releasePool();
    _frames.reset();
}

// Ink is looked for only in a picture that the texture's atlas holds in memory, neither reflected nor mirrored, and
// only under a blend that leaves what lies beneath a clear texel as it was; all else is drawn whole, as is a picture
// with no ink, and one whose parts would leave room for fewer particles than the settings ask for.
void GlimEmitter::findParts() {
    using gpu::BlendFactor;
    // Set first, so that each early return below leaves the picture whole.
    _parts = {VertexData::WHOLE};
    const BlendFactor beneath = _config->mBlendFactorDestination;
    // For a clear texel, whose colour and alpha are 0, each of these factors is 1.
    const bool clearLeavesBeneath = beneath == BlendFactor::One || beneath == BlendFactor::OneMinusSourceAlpha ||
                                    beneath == BlendFactor::OneMinusSourceColor;
    const TextureRegion& region = _texture->region();
    if (!_onlyInk || !clearLeavesBeneath || region.Reflect || region.Mirrored) return;
    if (!dynamic_cast<const BitmapTextureSource*>(_texture->atlas()->textureSource().get())) return;
    std::vector<Rect> parts = InkParts::find(*_texture->getBitmapData(), MOST_PARTS);
    const auto room = static_cast<size_t>(MAX_QUADS / std::max(1, _config->mMaxNumParticles));
    if (!parts.empty() && parts.size() <= room) _parts = std::move(parts);
}

void GlimEmitter::buildPool() {
    findParts();
    const auto parts = static_cast<int>(_parts.size());
    // Quads, not particles, use up the indices: three parts leave room for a third of the
    // particles.
    const int capacity = std::min(_config->mMaxNumParticles, MAX_QUADS / parts);
    if (capacity <= 0) return;

    const auto write = _config->isRadial() ? &VertexData::initRadialParticle : &VertexData::initGravityParticle;
    // Particles are laid out about this point, and the emitter may move on later, so
    // reachOfParticles covers both places.
    _poolOrigin = _emitterPosition;
    std::vector<uint16_t> indices;
    for (int index = 0; index < capacity; ++index) {
        const Particle particle = _config->initParticle(_emitterPosition, _texture->width());
        Slot& slot = _slots.emplace_back(Slot{index * _spacing, particle.totalTime, 0, particle});
        slot.stop = slot.stopTime(_emissionTime);
        for (int part = 0; part < parts; ++part) {
            // Part 1 of particle 2, with 3 parts each, is quad 7. rewriteStopTimes counts on this
            // order.
            const int quad = index * parts + part;
            (_vertexData.*write)(quad, particle, *_texture, slot.start, slot.stop, _parts[static_cast<size_t>(part)]);
            for (const int corner : VertexData::QUAD_INDICES) {
                // Fits 16 bits because capacity * parts is at most MAX_QUADS.
                indices.push_back(static_cast<uint16_t>(quad * VertexData::VERTICES_PER_PARTICLE + corner));
            }
        }
    }
    _vertices = make<gpu::VertexBuffer>(_vertexData.rawData(), VertexData::ELEMENTS_PER_VERTEX_PARTICLE);
    _indices = make<gpu::IndexBuffer>(indices);
}

void GlimEmitter::releasePool() {
    _slots.clear();
    _vertexData = {};
    _vertices.reset();
    _indices.reset();
}

void GlimEmitter::onFrameUpdate(const UpdateEvent& event) {
    // After a pause of 0.5 seconds the effect moves on by just 0.2, so it slows down instead of
    // jumping.
    const double step = std::min(MAX_STEP, event.UpdateIdealDelta);
    _timePassed += step;
    _emissionTime -= step;
    if (const GlimElement* target = _followed.get()) _emitterPosition = target->position();
    // Waits for the longest life past the end: an emission of 3 with a lifespan of 2 and a
    // variance of 0.5 finishes after 5.5 seconds. An endless one never gets there, as infinity
    // less a step is still infinity.
    if (_active && _emissionTime < -(_config->mLifespan + _config->mLifespanVariance)) finish();
}

void GlimEmitter::finish() {
    // Removal from the parent may drop the last other reference, and this one keeps the emitter
    // alive until the callback has returned.
    const Ref<GlimEmitter> self = this;
    // Taken out, and _active cleared, before the call, so the callback can start the emitter again
    // without its new settings being undone.
    const Callback<> onDone = std::exchange(_onDone, {});
    _active = false;
    if (_autoRemove) removeFromParent();
    onDone();
}

void GlimEmitter::render(const Matrix& modelView, double) {
    if (!_active || !_indices) return;
    // Without a GPU the pool is given up, and the frame listening with it; bind makes both anew.
    if (!gpu::isAvailable()) return dispose();
    const Ref<GlimTextureBinding> binding = _texture->atlas()->bind(stage());
    if (!binding || !binding->TextureUploaded) return;
    if (_keepsBeneath) gpu::keepWhatLiesBeneath();

    const bool radial = _config->isRadial();
    GlimProgram& program = (radial ? GlimProgram::getRadialParticle() : GlimProgram::getGravityParticle()).use();
    program.setTransform(getTransform(modelView));
    program.setVertexConstant(TIME, constant(_timePassed, _timePassed, _timePassed, _timePassed));
    if (radial) {
        program.setVertexConstant(RADIAL_ORIGIN, constant(emitterX(), emitterY(), 0, _config->mMinRadius));
    } else {
        // Halved here, as the distance fallen is gravity / 2 * age * age.
        program.setVertexConstant(HALF_GRAVITY, constant(_config->mGravityX / 2, _config->mGravityY / 2));
    }

    gpu::setBlend(_config->mBlendFactorSource, _config->mBlendFactorDestination);
    gpu::setTexture(0, *binding->BaseTexture);
    for (int index = 0; const auto& [offset, floats] : ATTRIBUTES)
        gpu::setAttribute(index++, *_vertices, offset, floats);
    const Matrix transform = getTransform(modelView);
    placeParticles(transform);
    const gpu::DrawBounds reach(transform.transformBounds(reachOfParticles()), _placed);
    gpu::drawTriangles(*_indices);
}

// Where each particle shown now lies, worked out as the particle programs do from the values that they are given,
// which are floats. Where their rounding could tell another age, both are taken: about the end of a life, the
// particle at its birth and at its death.
void GlimEmitter::placeParticles(const Matrix& transform) {
    // Cleared even when nothing is recorded, so no bounds of an earlier frame remain.
    _placed.clear();
    if (!gpu::isRecording()) return;
    const GlimEmitterConfig& config = *_config;
    const bool radial = config.isRadial();
    const auto single = [](double value) { return static_cast<double>(static_cast<float>(value)); };
    const double now = single(_timePassed);
    const double width = _texture->width();
    const double height = _texture->height();
    const Point origin{single(emitterX()), single(emitterY())};
    const double minRadius = single(config.mMinRadius);
    const Point halfGravity{single(config.mGravityX / 2), single(config.mGravityY / 2)};
    for (const Slot& slot : _slots) {
        const double start = single(slot.start);
        const double life = single(slot.life);
        // The programs compare these as they are.
        if (!(start <= now && now < single(slot.stop)) || !(life > 0)) continue;
        const Particle& particle = slot.particle;
        for (const Rect& part : _parts) {
            // The part's corners, as the vertices give them: from the texture's centre, unscaled and unturned.
            const double left = single(width * (part.left() - 0.5));
            const double right = single(width * (part.right() - 0.5));
            const double top = single(height * (part.top() - 0.5));
            const double bottom = single(height * (part.bottom() - 0.5));
            const double halfWidth = (right - left) / 2;
            const double halfHeight = (bottom - top) / 2;
            // A part need not lie at the texture's centre, about which the particle turns, so its
            // middle swings round with the turn.
            const Point middle{(left + right) / 2, (top + bottom) / 2};
            // The upright box around the part at this age, or an empty one where a radial particle
            // has come closer than the least radius.
            const auto quadAt = [&](double age) {
                Point place;
                if (radial) {
                    const double angle = single(particle.emitRotation) + single(particle.emitRotationDelta) * age;
                    const double radius = single(particle.emitRadius) + single(particle.emitRadiusDelta) * age;
                    if (radius < minRadius - AGE_ROUNDING * (1 + std::abs(radius))) return Rect{};
                    place = {origin.x - radius * std::cos(angle), origin.y - radius * std::sin(angle)};
                } else {
                    place = {single(particle.x) + single(particle.velocityX) * age + halfGravity.x * age * age,
                             single(particle.y) + single(particle.velocityY) * age + halfGravity.y * age * age};
                }
                const double scale = single(particle.scale) + single(particle.scaleDelta) * age;
                // The box's extent must not be negative, while the signed scale carries the middle
                // over to the other side.
                const double size = std::abs(scale);
                const double turn = single(particle.rotation) + single(particle.rotationDelta) * age;
                const double cosine = std::cos(turn);
                const double sine = std::sin(turn);
                place.x += (middle.x * cosine - middle.y * sine) * scale;
                place.y += (middle.x * sine + middle.y * cosine) * scale;
                // Half the box's width at any turn: at 90 degrees the cosine is 0 and the sine 1,
                // which leaves halfHeight.
                const double spreadX = (std::abs(cosine) * halfWidth + std::abs(sine) * halfHeight) * size;
                const double spreadY = (std::abs(sine) * halfWidth + std::abs(cosine) * halfHeight) * size;
                return Rect::fromEdges(place.x - spreadX, place.y - spreadY, place.x + spreadX, place.y + spreadY);
            };
            // Lives since the first birth; the fraction is how far the present one has come. With
            // a start of 0.5 and a life of 2, a time of 5 gives 2.25, and so an age of 0.5.
            const double phase = (now - start) / life;
            const double age = (phase - std::floor(phase)) * life;
            // Grows with the phase, as a float's error grows with its size.
            const double doubt = AGE_ROUNDING * (1 + std::abs(phase)) * life;
            Rect quad =
                quadAt(age).united(quadAt(std::max(0.0, age - doubt))).united(quadAt(std::min(life, age + doubt)));
            // Just after a birth the program may still see the end of the life before, so that
            // place counts too; the next line does the same just before a death.
            if (age - doubt < 0) quad = quad.united(quadAt(life)).united(quadAt(life + age - doubt));
            if (age + doubt > life) quad = quad.united(quadAt(0)).united(quadAt(age + doubt - life));
            if (!quad.isEmpty()) _placed.push_back(transform.transformBounds(quad));
        }
    }
}

// As far as any particle can fly in its longest life, with its largest size turned any way, in the element's space.
Rect GlimEmitter::reachOfParticles() const {
    const GlimEmitterConfig& config = *_config;
    const double life = std::max(0.0, config.mLifespan + std::abs(config.mLifespanVariance));
    // A square of side s measures s * sqrt2 from corner to corner, so this distance covers it at
    // any turn.
    const double size = std::max({config.mStartSize + std::abs(config.mStartSizeVariance),
                                  config.mEndSize + std::abs(config.mEndSizeVariance), _texture->width()}) *
                        std::numbers::sqrt2;
    double radius = size;
    if (config.isRadial()) {
        radius += std::abs(config.mMaxRadius) + std::abs(config.mMaxRadiusVariance) + std::abs(config.mMinRadius);
    } else {
        // A speed of 100 with a variance of 20, a gravity of 50 and a life of 2 reach 240 + 100 =
        // 340.
        radius += (std::abs(config.mSpeed) + std::abs(config.mSpeedVariance)) * life +
                  std::hypot(config.mGravityX, config.mGravityY) / 2 * life * life;
    }
    const double spreadX = std::abs(config.mEmitterXVariance) + radius;
    const double spreadY = std::abs(config.mEmitterYVariance) + radius;
    const auto around = [&](Point origin) {
        return Rect::fromEdges(origin.x - spreadX, origin.y - spreadY, origin.x + spreadX, origin.y + spreadY);
    };
    return around(_poolOrigin).united(around(_emitterPosition));
}

// True only for the very atlas object that holds the texture, not for an equal one.
bool GlimEmitter::usesAtlas(const GlimTextureAtlas& atlas) const {
    return _texture->atlas() == &atlas;
}
