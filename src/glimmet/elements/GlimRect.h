// A rectangle of one colour. With alpha 0 it shows nothing and still takes taps.
#pragma once

#include "glimmet/elements/GlimElement.h"

namespace platform::gpu {
class IndexBuffer;
class VertexBuffer;
} // namespace platform::gpu

class GlimRect : public GlimElement {
public:
    // From (0, 0) to the size, whose fraction is dropped. The colour is 0xRRGGBB.
    GlimRect(double width, double height, uint32_t color);

    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t color() const { return _color; }
    void setColor(uint32_t color) { _color = color; }

    // The upright box around the rectangle, in the space of another element of the same tree.
    Rect getBounds(const Ref<GlimElement>& targetSpace) const;

    void dispose() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    Ref<GlimElement> hitTest(double localX, double localY) override;

private:
    Rect area() const;

    int _width;
    int _height;
    uint32_t _color;
    // Made at the first draw, which a mere tap target never reaches.
    Ref<platform::gpu::VertexBuffer> _vertices;
    Ref<platform::gpu::IndexBuffer> _indices;
};
