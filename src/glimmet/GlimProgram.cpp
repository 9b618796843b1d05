/*
 * Keeps one shared program for each kind, built when first asked for and rebuilt once it is no
 * longer valid. A draw fetches its program with get(), makes it current with use(), then sets its
 * inputs. Each program remembers the values it was last given, so that repeated ones cost no GPU
 * call.
 */
#include "glimmet/GlimProgram.h"

#include "base/Immortal.h"
#include "glimmet/ShaderSources.h"

namespace gpu = platform::gpu;

namespace {

using Programs = std::array<Ref<GlimProgram>, static_cast<size_t>(GlimProgram::Kind::TintedBlur) + 1>;

} // namespace

GlimProgram& GlimProgram::get(Kind kind) {
    Ref<GlimProgram>& program = immortal<Programs>()[static_cast<size_t>(kind)];
    // A new program starts with no remembered values, so the first setting of each input reaches
    // the GPU.
    if (!program || !program->isValid()) program = make<GlimProgram>(ShaderSources::of(kind));
    return *program;
}

void GlimProgram::disposeAll() {
    immortal<Programs>().fill(nullptr);
}

GlimProgram::GlimProgram(const ShaderSources& sources)
    : Program(sources.vertex, sources.fragment, sources.attributes) {
    _transform.location = uniform("transform");
    _maskTransform.location = uniform("maskTransform");
    // Looks up "vc0" to "vc10". An input whose location is negative is skipped by its setter.
    for (size_t index = 0; index < _vertexConstants.size(); ++index)
        _vertexConstants[index].location = uniform("vc" + std::to_string(index));
    for (size_t index = 0; index < _fragmentConstants.size(); ++index)
        _fragmentConstants[index].location = uniform("fc" + std::to_string(index));
}

GlimProgram& GlimProgram::use() {
    gpu::setProgram(*this);
    return *this;
}

void GlimProgram::setTransform(const Matrix& transform) {
    // The value goes to the current program but is remembered in this one, so the two must be the
    // same.
    if (_transform.change(transform)) gpu::setUniformMatrix(_transform.location, transform);
}

void GlimProgram::setMaskTransform(const Matrix& transform) {
    if (_maskTransform.change(transform)) gpu::setUniformMatrix(_maskTransform.location, transform);
}

void GlimProgram::setVertexConstant(int index, const Constant& value) {
    // An index outside the array, negative ones included, throws std::out_of_range.
    auto& constant = _vertexConstants.at(index);
    if (constant.change(value)) gpu::setUniform(constant.location, value);
}

void GlimProgram::setFragmentConstant(int index, const Constant& value) {
    auto& constant = _fragmentConstants.at(index);
    if (constant.change(value)) gpu::setUniform(constant.location, value);
}
