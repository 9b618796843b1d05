// Draws an element into a texture and blurs it there with a separable Gaussian.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <array>
#include <cstdint>
#include <optional>

class GlimElement;
class GlimImage;
class RenderTextureSource;

namespace platform::gpu {
class IndexBuffer;
class Texture;
class VertexBuffer;
} // namespace platform::gpu

// It changes the render target, so use it between frames and never from inside a draw.
class BlurFilter {
public:
    // The standard deviation of a full pass, in texels.
    static constexpr double MAX_SIGMA = 2;

    // Each whole or begun unit of blur is one pass. `scale` is the screen's pixel density over the destination's.
    explicit BlurFilter(double blurX = 1, double blurY = 1, double scale = 1);

    // The clear border left on each side of an element, in pixels of the destination. A whole stage gets none.
    int getMarginX() const;
    int getMarginY() const;

    // Keeps only the blurred shape, in one colour (0xRRGGBB) and with its opacity multiplied by `alpha`.
    void setColor(uint32_t color, double alpha);

    // Draws the region of the source's parent that starts at its origin and has the size of `sourceRect`. The source
    // must be on a stage, or be one, and the destination's atlas bound to it.
    void render(GlimElement& source, const Rect& sourceRect, RenderTextureSource& destination, double alpha = 1);
    // Frees the GPU objects that render keeps for its next use.
    void dispose();

    // An image to place under an object on a stage. It is drawn at 1 / `scale` of the screen's resolution.
    static Ref<GlimImage> buildGlow(GlimElement& object, const Rect& bounds, uint32_t color, double alpha, double blurX,
                                    double blurY, double scale = 2);

private:
    void drawSource(GlimElement& source, const Rect& sourceRect, platform::gpu::Texture& target, double alpha) const;
    void drawPass(int pass, platform::gpu::Texture& from, platform::gpu::Texture& to);
    platform::gpu::Texture& passTexture(int pass, const platform::gpu::Texture& destination);

    double _blurX;
    double _blurY;
    double _scale;
    int _numPasses;
    std::optional<std::array<float, 4>> _color;
    Ref<platform::gpu::VertexBuffer> _vertices;
    Ref<platform::gpu::IndexBuffer> _indices;
    std::array<Ref<platform::gpu::Texture>, 2> _passTextures;
};
