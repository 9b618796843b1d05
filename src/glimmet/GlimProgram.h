// The GPU programs that the library draws with, each built on first use.
#pragma once

#include "platform/gpu/Gpu.h"

struct ShaderSources;

// Inputs are numbered; ShaderSources.cpp shows what each program reads. Nearest or linear filtering is chosen when a
// texture is set, so one program serves both.
class GlimProgram : public platform::gpu::Program {
public:
    using Constant = std::array<float, 4>;

    enum class Kind {
        Textured,
        TexturedTintedMult,
        TexturedTintedAdd,
        TexturedTintedMultAdd,
        MaskedTexturedTintedMultAdd,
        Plain,
        Particle,
        MaskedParticle,
        GravityParticle,
        RadialParticle,
        Blur,
        TintedBlur,
    };

    // Ask at each draw, since a loss of the context replaces the programs.
    static GlimProgram& get(Kind kind);
    static GlimProgram& getPlain() { return get(Kind::Plain); }
    static GlimProgram& getGravityParticle() { return get(Kind::GravityParticle); }
    static GlimProgram& getRadialParticle() { return get(Kind::RadialParticle); }
    static GlimProgram& getBlur() { return get(Kind::Blur); }
    static GlimProgram& getTintedBlur() { return get(Kind::TintedBlur); }
    static void disposeAll();

    explicit GlimProgram(const ShaderSources& sources);

    // Makes this the current program, which the setters below need. They skip a value that the program already
    // holds or does not read.
    GlimProgram& use();
    // From vertex positions to clip space.
    void setTransform(const Matrix& transform);
    // From clip space to the mask's texture coordinates.
    void setMaskTransform(const Matrix& transform);
    // 4: blur offsets. 8: half the gravity. 9: the time. 10: radial origin and minimum radius.
    void setVertexConstant(int index, const Constant& value);
    // 0 to 4.
    void setFragmentConstant(int index, const Constant& value);

private:
    template <class Value>
    struct Uniform {
        int location = -1;
        std::optional<Value> value;

        // Whether the GPU has to be told.
        bool change(const Value& next) { return location >= 0 && std::exchange(value, next) != next; }
    };

    Uniform<Matrix> _transform;
    Uniform<Matrix> _maskTransform;
    std::array<Uniform<Constant>, 11> _vertexConstants;
    std::array<Uniform<Constant>, 5> _fragmentConstants;
};
