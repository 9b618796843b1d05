// Writes particles as vertices.
#include "glimmet/particle/VertexData.h"

#include "glimmet/particle/Particle.h"
#include "glimmet/texture/GlimTexture.h"

#include <algorithm>

void VertexData::initGravityParticle(int index, const Particle& particle, const GlimTexture& texture, double startTime,
                                     double stopTime) {
    const size_t end = static_cast<size_t>(index + 1) * VERTICES_PER_PARTICLE * ELEMENTS_PER_VERTEX_PARTICLE;
    _floats.resize(std::max(_floats.size(), end));

    const TextureRegion& region = texture.region();
    const ColorArgb& color = particle.color;
    const ColorArgb& change = particle.colorDelta;
    for (int corner = 0; corner < VERTICES_PER_PARTICLE; ++corner) {
        const int vertex = index * VERTICES_PER_PARTICLE + corner;
        const bool right = corner % 2 == 1;
        const bool bottom = corner >= 2;
        setValues(vertex, POSITION_OFFSET, {particle.x, particle.y, 0});
        setValues(vertex, COLOR_OFFSET, {color.red, color.green, color.blue, color.alpha});
        setValues(vertex, TEXCOORD_OFFSET, {right ? region.MaxU : region.MinU, bottom ? region.MaxV : region.MinV});
        setValue(vertex, STARTTIME_OFFSET, startTime);
        setValue(vertex, LIFETIME_OFFSET, particle.totalTime);
        setValue(vertex, STOPTIME_OFFSET, stopTime);
        setValue(vertex, OFFSETX_OFFSET, texture.width() * (right ? 0.5 : -0.5));
        setValue(vertex, OFFSETY_OFFSET, texture.height() * (bottom ? 0.5 : -0.5));
        setValue(vertex, SCALE_OFFSET, particle.scale);
        setValue(vertex, ROTATION_OFFSET, particle.rotation);
        setValues(vertex, COLORDELTA_OFFSET, {change.red, change.green, change.blue, change.alpha});
        setValues(vertex, POSITIONDELTA_OFFSET, {particle.velocityX, particle.velocityY});
        setValue(vertex, SCALEDELTA_OFFSET, particle.scaleDelta);
        setValue(vertex, ROTATIONDELTA_OFFSET, particle.rotationDelta);
    }
}

// The same layout, with polar coordinates in place of the position and the velocity.
void VertexData::initRadialParticle(int index, const Particle& particle, const GlimTexture& texture, double startTime,
                                    double stopTime) {
    Particle polar = particle;
    polar.x = particle.emitRotation;
    polar.y = particle.emitRadius;
    polar.velocityX = particle.emitRotationDelta;
    polar.velocityY = particle.emitRadiusDelta;
    initGravityParticle(index, polar, texture, startTime, stopTime);
}

void VertexData::setValue(int vertexID, int offset, double value) {
    _floats.at(static_cast<size_t>(vertexID) * ELEMENTS_PER_VERTEX_PARTICLE + offset) = static_cast<float>(value);
}

void VertexData::setValues(int vertexID, int offset, std::initializer_list<double> values) {
    for (const double value : values) setValue(vertexID, offset++, value);
}
