// Reads particle settings, and picks particles from them.
#include "glimmet/particle/GlimEmitterConfig.h"

#include "base/Numbers.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <pugixml.hpp>

using platform::gpu::BlendFactor;

namespace {

// Floor for the base life in a document. It can lie below MIN_LIFESPAN because pickLifespan()
// limits each drawn life again.
constexpr double MIN_READ_LIFESPAN = 0.01;
// Least life that pickLifespan() returns, which keeps the divisions by life in initParticle() away
// from zero.
constexpr double MIN_LIFESPAN = 1.0 / 30;
constexpr double MIN_SIZE = 0.1;
constexpr double Deg2Rad = toRadians(1);

// Documents have y upwards, hence the negative factors.
constexpr struct {
    const char* element;
    double EmitterSettings::*field;
    // Applied after reading: an angle of 90 with -Deg2Rad is stored as about -1.57. Variances go
    // without a minus, since vary() spreads to both sides alike.
    double factor = 1;
    const char* attribute = "value";
} REAL_SETTINGS[] = {
    {"sourcePositionVariance", &EmitterSettings::mEmitterXVariance, 1, "x"},
    {"sourcePositionVariance", &EmitterSettings::mEmitterYVariance, 1, "y"},
    {"gravity", &EmitterSettings::mGravityX, 1, "x"},
    {"gravity", &EmitterSettings::mGravityY, -1, "y"},
    {"particleLifeSpan", &EmitterSettings::mLifespan},
    {"particleLifespanVariance", &EmitterSettings::mLifespanVariance},
    {"startParticleSize", &EmitterSettings::mStartSize},
    {"startParticleSizeVariance", &EmitterSettings::mStartSizeVariance},
    {"finishParticleSize", &EmitterSettings::mEndSize},
    {"FinishParticleSizeVariance", &EmitterSettings::mEndSizeVariance},
    {"angle", &EmitterSettings::mEmitAngle, -Deg2Rad},
    {"angleVariance", &EmitterSettings::mEmitAngleVariance, Deg2Rad},
    {"rotationStart", &EmitterSettings::mStartRotation, -Deg2Rad},
    {"rotationStartVariance", &EmitterSettings::mStartRotationVariance, Deg2Rad},
    {"rotationEnd", &EmitterSettings::mEndRotation, -Deg2Rad},
    {"rotationEndVariance", &EmitterSettings::mEndRotationVariance, Deg2Rad},
    {"speed", &EmitterSettings::mSpeed},
    {"speedVariance", &EmitterSettings::mSpeedVariance},
    {"radialAcceleration", &EmitterSettings::mRadialAcceleration},
    {"radialAccelVariance", &EmitterSettings::mRadialAccelerationVariance},
    {"tangentialAcceleration", &EmitterSettings::mTangentialAcceleration, -1},
    {"tangentialAccelVariance", &EmitterSettings::mTangentialAccelerationVariance},
    {"maxRadius", &EmitterSettings::mMaxRadius},
    {"maxRadiusVariance", &EmitterSettings::mMaxRadiusVariance},
    {"minRadius", &EmitterSettings::mMinRadius},
    {"rotatePerSecond", &EmitterSettings::mRotatePerSecond, Deg2Rad},
    {"rotatePerSecondVariance", &EmitterSettings::mRotatePerSecondVariance, Deg2Rad},
};

// Documents name the factors by OpenGL's numeric constants.
constexpr std::pair<int, BlendFactor> BLEND_CODES[] = {
    {0, BlendFactor::Zero},
    {1, BlendFactor::One},
    {768, BlendFactor::SourceColor},
    {769, BlendFactor::OneMinusSourceColor},
    {770, BlendFactor::SourceAlpha},
    {771, BlendFactor::OneMinusSourceAlpha},
    {772, BlendFactor::DestinationAlpha},
    {773, BlendFactor::OneMinusDestinationAlpha},
    {774, BlendFactor::DestinationColor},
    {775, BlendFactor::OneMinusDestinationColor},
};

constexpr double ColorArgb::*CHANNELS[] = {&ColorArgb::red, &ColorArgb::green, &ColorArgb::blue, &ColorArgb::alpha};

// pugixml gives an empty string for a missing element or attribute, so absence needs no check
// here. Infinity and NaN also become 0, before they can spread into the particles.
double readReal(pugi::xml_node element, const char* attribute) {
    const double value = parseNumber(element.attribute(attribute).value()).value_or(0);
    return std::isfinite(value) ? value : 0;
}

std::optional<int64_t> readInteger(pugi::xml_node element) {
    return parseLeadingInt(element.attribute("value").value());
}

ColorArgb readColor(pugi::xml_node element) {
    return {readReal(element, "red"), readReal(element, "green"), readReal(element, "blue"),
            readReal(element, "alpha")};
}

// The fallback serves only where no integer can be read. A number outside the table throws, which
// makes the whole constructor fail.
BlendFactor readBlendFactor(pugi::xml_node element, BlendFactor fallback) {
    const auto wanted = readInteger(element);
    if (!wanted) return fallback;
    for (const auto& [code, factor] : BLEND_CODES) {
        if (code == *wanted) return factor;
    }
    throw std::runtime_error(fmt::format("unsupported blending function: {}", *wanted));
}

// With draws from 0 to 1 the factor runs from -1 to 1: base 10, variance 3 and a draw of 0.75 give
// 11.5.
double vary(double base, double variance) {
    return base + variance * (2 * platform::Random::next() - 1);
}

ColorArgb vary(ColorArgb color, const ColorArgb& variance) {
    for (const auto channel : CHANNELS) {
        // A channel without variance takes no random number, so the count of draws per particle
        // depends on the settings.
        if (variance.*channel != 0) color.*channel = vary(color.*channel, variance.*channel);
    }
    return color;
}

} // namespace

GlimEmitterConfig::GlimEmitterConfig(const EmitterSettings& settings)
    : EmitterSettings(settings) {}

GlimEmitterConfig::GlimEmitterConfig(std::string_view document, Ref<GlimTexture> defaultTexture) {
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
    if (!parsed) throw std::runtime_error(parsed.description());
    const pugi::xml_node root = xml.document_element();

    for (const auto& setting : REAL_SETTINGS) {
        this->*setting.field = readReal(root.child(setting.element), setting.attribute) * setting.factor;
    }
    mEmitterType = static_cast<int>(readInteger(root.child("emitterType")).value_or(0));
    // Clamping in 64 bits comes before the cast, so 5000000000 ends as 8192 instead of wrapping,
    // and a negative count as 0.
    mMaxNumParticles =
        static_cast<int>(std::clamp<int64_t>(readInteger(root.child("maxParticles")).value_or(0), 0, MAX_PARTICLES));
    mLifespan = std::max(mLifespan, MIN_READ_LIFESPAN);
    // A document angle of 90 arrives here as -π/2 and becomes 3π/2, the same direction.
    if (mEmitAngle < 0) mEmitAngle += 2 * std::numbers::pi;

    mStartColor = readColor(root.child("startColor"));
    mStartColorVariance = readColor(root.child("startColorVariance"));
    mEndColor = readColor(root.child("finishColor"));
    mEndColorVariance = readColor(root.child("finishColorVariance"));
    // The member passed as fallback still holds its default, so a document without this element
    // keeps SourceAlpha.
    mBlendFactorSource = readBlendFactor(root.child("blendFuncSource"), mBlendFactorSource);
    mBlendFactorDestination = readBlendFactor(root.child("blendFuncDestination"), mBlendFactorDestination);
    mDefaultTexture = std::move(defaultTexture);
}

// The cast picks the constructor that takes settings, so the clone starts with a RefCounted base
// of its own instead of a copy of this one's.
Ref<GlimEmitterConfig> GlimEmitterConfig::clone() const {
    return make<GlimEmitterConfig>(static_cast<const EmitterSettings&>(*this));
}

// One draw from the part of the range that is long enough, which is what redrawing until a life fits would give.
double GlimEmitterConfig::pickLifespan() const {
    const double longest = mLifespan + std::abs(mLifespanVariance);
    // Written as a negation so that NaN also ends here, with the shortest life.
    if (!(longest > MIN_LIFESPAN)) return MIN_LIFESPAN;
    // For a life of 0.05 and a variance of 0.04, the range 0.01 to 0.09 shrinks to 0.033 to 0.09,
    // and a draw of 0.5 gives about 0.062.
    const double shortest = std::max(mLifespan - std::abs(mLifespanVariance), MIN_LIFESPAN);
    return std::lerp(shortest, longest, platform::Random::next());
}

// Fills the gravity and the radial values whatever the emitter's type. `textureWidth` must not be
// 0, as the scale and its change are divided by it.
Particle GlimEmitterConfig::initParticle(Point origin, double textureWidth) const {
    Particle particle;
    const double life = particle.totalTime = pickLifespan();
    particle.x = vary(origin.x, mEmitterXVariance);
    particle.y = vary(origin.y, mEmitterYVariance);

    const double direction = vary(mEmitAngle, mEmitAngleVariance);
    const Point velocity = Point::polar(vary(mSpeed, mSpeedVariance), direction);
    particle.velocityX = velocity.x;
    particle.velocityY = velocity.y;

    particle.emitRadius = vary(mMaxRadius, mMaxRadiusVariance);
    // The rate comes from the base radius, not the varied one: with mMaxRadius 100 and a life of
    // 2, a particle closes in by 50 per second whether it began at 100 or at 120.
    particle.emitRadiusDelta = -mMaxRadius / life;
    particle.emitRotation = vary(mEmitAngle, mEmitAngleVariance);
    particle.emitRotationDelta = vary(mRotatePerSecond, mRotatePerSecondVariance);

    const double startSize = std::max(vary(mStartSize, mStartSizeVariance), MIN_SIZE);
    const double endSize = std::max(vary(mEndSize, mEndSizeVariance), MIN_SIZE);
    particle.scale = startSize / textureWidth;
    // From size 32 to 16 in 2 seconds on a texture 64 wide, the scale starts at 0.5 and changes by
    // -0.125 per second, reaching 0.25 at death.
    particle.scaleDelta = (endSize - startSize) / life / textureWidth;

    particle.color = vary(mStartColor, mStartColorVariance);
    const ColorArgb endColor = vary(mEndColor, mEndColorVariance);
    for (const auto channel : CHANNELS) {
        particle.colorDelta.*channel = (endColor.*channel - particle.color.*channel) / life;
    }

    particle.rotation = vary(mStartRotation, mStartRotationVariance);
    // The plain difference is used, not the shortest way round, so an end rotation one full turn
    // past the start makes a whole spin.
    particle.rotationDelta = (vary(mEndRotation, mEndRotationVariance) - particle.rotation) / life;
    return particle;
}
