// A rectangle of one colour.
#include "glimmet/elements/GlimRect.h"

#include "base/Numbers.h"
#include "glimmet/GlimProgram.h"
#include "platform/gpu/Gpu.h"

namespace gpu = platform::gpu;

namespace {

// The size comes in through the matrix in render, so these corners serve a rectangle of any size.
constexpr float UNIT_SQUARE[] = {0, 0, 1, 0, 1, 1, 0, 1};
constexpr uint16_t QUAD_INDICES[] = {0, 1, 2, 0, 2, 3};

} // namespace

GlimRect::GlimRect(double width, double height, uint32_t color)
    : _width(toInt(width))
    , _height(toInt(height))
    , _color(color) {}

Rect GlimRect::area() const {
    return {0, 0, static_cast<double>(_width), static_cast<double>(_height)};
}

Rect GlimRect::getBounds(const Ref<GlimElement>& targetSpace) const {
    if (targetSpace == this) return area();
    // Goes from this element's space to the global one, then into the target's; the right-hand
    // matrix applies first.
    return (targetSpace->globalToLocalTransform() * localToGlobalTransform()).transformBounds(area());
}

Ref<GlimElement> GlimRect::hitTest(double localX, double localY) {
    return area().contains({localX, localY}) ? this : nullptr;
}

void GlimRect::dispose() {
    _vertices.reset();
    _indices.reset();
}

void GlimRect::render(const Matrix& modelView, double parentAlpha) {
    const auto opacity = static_cast<float>(parentAlpha * alpha());
    if (opacity == 0 || _width == 0 || _height == 0) return;
    // Both buffers are made together, so the vertex buffer is checked for the two of them.
    if (!_vertices || !_vertices->isValid()) {
        _vertices = make<gpu::VertexBuffer>(UNIT_SQUARE, 2);
        _indices = make<gpu::IndexBuffer>(QUAD_INDICES);
    }

    // Colours are multiplied by the opacity beforehand: 0xFF8000 at 0.5 gives about 0.5, 0.25, 0
    // with alpha 0.5. The blend below relies on this by taking the source with factor One.
    const auto channel = [&](int shift) { return static_cast<float>(_color >> shift & 0xFF) / 255 * opacity; };
    GlimProgram& program = GlimProgram::getPlain().use();
    program.setTransform(getTransform(modelView) * Matrix::scaling(_width, _height));
    program.setFragmentConstant(0, {channel(16), channel(8), channel(0), opacity});
    // At full opacity nothing of the background would remain, so its factor is simply Zero.
    gpu::setBlend(gpu::BlendFactor::One, opacity == 1 ? gpu::BlendFactor::Zero : gpu::BlendFactor::OneMinusSourceAlpha);
    gpu::setAttribute(0, *_vertices, 0, 2);
    const gpu::DrawBounds reach(getTransform(modelView).transformBounds({0, 0, 1.0 * _width, 1.0 * _height}));
    gpu::drawTriangles(*_indices);
}
