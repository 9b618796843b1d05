// An emitter's particles in the layout in which they go to the GPU.
#pragma once

#include "base/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class GlimTexture;
struct Particle;

// A particle is a quad, or a quad for each part of its texture, and each of their vertices carries its whole life.
class VertexData {
public:
    // The float at which each value begins within a vertex.
    static constexpr int POSITION_OFFSET = 0;
    static constexpr int COLOR_OFFSET = 3;
    static constexpr int TEXCOORD_OFFSET = 7;
    static constexpr int STARTTIME_OFFSET = 9;
    static constexpr int LIFETIME_OFFSET = 10;
    static constexpr int STOPTIME_OFFSET = 11;
    static constexpr int OFFSETX_OFFSET = 12;
    static constexpr int OFFSETY_OFFSET = 13;
    static constexpr int SCALE_OFFSET = 14;
    static constexpr int ROTATION_OFFSET = 15;
    static constexpr int COLORDELTA_OFFSET = 16;
    static constexpr int POSITIONDELTA_OFFSET = 20;
    static constexpr int SCALEDELTA_OFFSET = 22;
    static constexpr int ROTATIONDELTA_OFFSET = 23;
    static constexpr int ELEMENTS_PER_VERTEX_PARTICLE = 24;

    static constexpr int VERTICES_PER_PARTICLE = 4;
    // The two triangles of a particle, counted from its first vertex.
    static constexpr std::array<uint16_t, 6> QUAD_INDICES = {0, 1, 2, 1, 3, 2};

    // The whole texture, as a part of itself.
    static constexpr Rect WHOLE{0, 0, 1, 1};

    // Both write the quad of that index, of the part of the texture given in shares of its width and height, and
    // grow the store as needed. Times are seconds after the emitter's start.
    void initGravityParticle(int quad, const Particle& particle, const GlimTexture& texture, double startTime,
                             double stopTime, const Rect& part = WHOLE);
    void initRadialParticle(int quad, const Particle& particle, const GlimTexture& texture, double startTime,
                            double stopTime, const Rect& part = WHOLE);

    void setValue(int vertexID, int offset, double value);
    std::span<const float> rawData() const { return _floats; }

private:
    void setValues(int vertexID, int offset, std::initializer_list<double> values);

    std::vector<float> _floats;
};
