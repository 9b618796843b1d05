// The settings of one particle effect. docs/effects.md describes the document that they are read from.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "glimmet/particle/Particle.h"
#include "platform/gpu/Gpu.h"

#include <string_view>

class GlimTexture;

// Stage units, seconds and radians, with y downwards. Each particle takes a value up to its variance off the base.
struct EmitterSettings {
    static constexpr int EMITTER_TYPE_GRAVITY = 0;
    static constexpr int EMITTER_TYPE_RADIAL = 1;

    bool isRadial() const { return mEmitterType == EMITTER_TYPE_RADIAL; }

    int mEmitterType = EMITTER_TYPE_GRAVITY;
    double mEmitterXVariance = 0;
    double mEmitterYVariance = 0;
    int mMaxNumParticles = 0;
    double mLifespan = 0;
    double mLifespanVariance = 0;
    double mStartSize = 0;
    double mStartSizeVariance = 0;
    double mEndSize = 0;
    double mEndSizeVariance = 0;
    double mEmitAngle = 0;
    double mEmitAngleVariance = 0;
    double mStartRotation = 0;
    double mStartRotationVariance = 0;
    double mEndRotation = 0;
    double mEndRotationVariance = 0;

    // Gravity emitters only.
    double mSpeed = 0;
    double mSpeedVariance = 0;
    double mGravityX = 0;
    double mGravityY = 0;

    // Part of the format, but not drawn.
    double mRadialAcceleration = 0;
    double mRadialAccelerationVariance = 0;
    double mTangentialAcceleration = 0;
    double mTangentialAccelerationVariance = 0;

    // Radial emitters only: particles spiral in from the largest radius and vanish at the smallest.
    double mMaxRadius = 0;
    double mMaxRadiusVariance = 0;
    double mMinRadius = 0;
    double mRotatePerSecond = 0;
    double mRotatePerSecondVariance = 0;

    ColorArgb mStartColor;
    ColorArgb mStartColorVariance;
    ColorArgb mEndColor;
    ColorArgb mEndColorVariance;
    platform::gpu::BlendFactor mBlendFactorSource = platform::gpu::BlendFactor::SourceAlpha;
    platform::gpu::BlendFactor mBlendFactorDestination = platform::gpu::BlendFactor::OneMinusSourceAlpha;
    Ref<GlimTexture> mDefaultTexture;
};

// Shared by every emitter made from it: clone it before changing a field for one use.
class GlimEmitterConfig : public RefCounted, public EmitterSettings {
public:
    static constexpr int MAX_PARTICLES = 8192;

    explicit GlimEmitterConfig(const EmitterSettings& settings = {});
    // Reads XML text, in which a missing number is 0. Throws std::runtime_error when it is malformed.
    explicit GlimEmitterConfig(std::string_view document, Ref<GlimTexture> defaultTexture = {});

    Ref<GlimEmitterConfig> clone() const;

    // A random particle, born around `origin`, that lives for at least a thirtieth of a second.
    Particle initParticle(Point origin, double textureWidth) const;

private:
    double pickLifespan() const;
};
