// Writes particles as vertices.
#include "glimmet/particle/VertexData.h"

#include "glimmet/particle/Particle.h"
#include "glimmet/texture/GlimTexture.h"

#include <algorithm>

namespace {

// Between two ends, which a share of 0 or 1 gives as they are.
double between(double from, double to, double share) {
    // Rounding in the formula below could miss `to` slightly, and a texture coordinate would then
    // leave the region's edge.
    if (share == 0) return from;
    if (share == 1) return to;
    return from + (to - from) * share;
}

} // namespace

void VertexData::initGravityParticle(int quad, const Particle& particle, const GlimTexture& texture, double startTime,
                                     double stopTime, const Rect& part) {
    const size_t end = static_cast<size_t>(quad + 1) * VERTICES_PER_PARTICLE * ELEMENTS_PER_VERTEX_PARTICLE;
    // Grows only, so rewriting an early quad keeps the later ones. A quad takes 96 floats: writing
    // quad 2 needs 288, and any quads skipped before it hold zeros.
    _floats.resize(std::max(_floats.size(), end));

    const TextureRegion& region = texture.region();
    const ColorArgb& color = particle.color;
    const ColorArgb& change = particle.colorDelta;
    // Corners run top left, top right, bottom left, bottom right, the order that QUAD_INDICES
    // relies on for its two triangles.
    for (int corner = 0; corner < VERTICES_PER_PARTICLE; ++corner) {
        const int vertex = quad * VERTICES_PER_PARTICLE + corner;
        const double across = corner % 2 == 1 ? part.right() : part.left();
        const double down = corner >= 2 ? part.bottom() : part.top();
        // All four vertices share the particle's position; what sets them apart is the corner
        // offset and the texture coordinate.
        setValues(vertex, POSITION_OFFSET, {particle.x, particle.y, 0});
        setValues(vertex, COLOR_OFFSET, {color.red, color.green, color.blue, color.alpha});
        setValues(vertex, TEXCOORD_OFFSET,
                  {between(region.MinU, region.MaxU, across), between(region.MinV, region.MaxV, down)});
        setValue(vertex, STARTTIME_OFFSET, startTime);
        setValue(vertex, LIFETIME_OFFSET, particle.totalTime);
        setValue(vertex, STOPTIME_OFFSET, stopTime);
        // Measured from the middle of the whole texture, not of the part, so that the parts of one
        // particle keep their places: on a width of 64, a part from 0.25 to 0.5 gets -16 and 0.
        setValue(vertex, OFFSETX_OFFSET, texture.width() * (across - 0.5));
        setValue(vertex, OFFSETY_OFFSET, texture.height() * (down - 0.5));
        setValue(vertex, SCALE_OFFSET, particle.scale);
        setValue(vertex, ROTATION_OFFSET, particle.rotation);
        setValues(vertex, COLORDELTA_OFFSET, {change.red, change.green, change.blue, change.alpha});
        setValues(vertex, POSITIONDELTA_OFFSET, {particle.velocityX, particle.velocityY});
        setValue(vertex, SCALEDELTA_OFFSET, particle.scaleDelta);
        setValue(vertex, ROTATIONDELTA_OFFSET, particle.rotationDelta);
    }
}

// The same layout, with polar coordinates in place of the position and the velocity.
void VertexData::initRadialParticle(int quad, const Particle& particle, const GlimTexture& texture, double startTime,
                                    double stopTime, const Rect& part) {
    // Works on a copy, whose angle goes in x and radius in y, with their rates in the velocity.
    // The particle's own x and y are not written.
    Particle polar = particle;
    polar.x = particle.emitRotation;
    polar.y = particle.emitRadius;
    polar.velocityX = particle.emitRotationDelta;
    polar.velocityY = particle.emitRadiusDelta;
    initGravityParticle(quad, polar, texture, startTime, stopTime, part);
}

// Never grows the store: at() throws std::out_of_range past its end, so the quad must have been
// written first.
void VertexData::setValue(int vertexID, int offset, double value) {
    _floats.at(static_cast<size_t>(vertexID) * ELEMENTS_PER_VERTEX_PARTICLE + offset) = static_cast<float>(value);
}

void VertexData::setValues(int vertexID, int offset, std::initializer_list<double> values) {
    for (const double value : values) setValue(vertexID, offset++, value);
}
