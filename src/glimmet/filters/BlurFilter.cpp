// The passes of the blur, and the glow made from it.
#include "glimmet/filters/BlurFilter.h"

#include "base/Numbers.h"
#include "glimmet/GlimProgram.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/RenderTextureSource.h"

#include <algorithm>
#include <cmath>

namespace gpu = platform::gpu;

namespace {

// An axis with no blur keeps this border too; a blur adds its rounded-up size.
constexpr int BASE_MARGIN = 3;
// Stands for 0, so that there is still a pass to apply the colour in.
constexpr double NO_BLUR = 0.001;

// x, y, u, v of a quad that covers the target.
constexpr float PASS_VERTICES[] = {-1, 1, 0, 0, 1, 1, 1, 0, 1, -1, 1, 1, -1, -1, 0, 1};
constexpr uint16_t PASS_INDICES[] = {0, 1, 2, 0, 2, 3};

// The blur programs' constants: one of the vertex stage, two of the fragment stage.
constexpr int OFFSETS = 4;
constexpr int WEIGHTS = 0;
constexpr int TINT = 1;

// Nine texels in five samples: those off the centre fall between two texels, which linear filtering mixes.
struct Kernel {
    // The centre, the inner sample and the outer one. The last two count once on each side, so
    // centre + 2 * inner + 2 * outer is 1.
    GlimProgram::Constant weights;
    // In texels.
    float innerOffset;
    float outerOffset;
};

// Weighs one half of the bell over five texels and folds them into three samples. For a sigma of 2
// the bell falls as 1, 0.88, 0.61, 0.32, 0.14, so inner is 1.49 and outer 0.46 times the centre,
// and the weights come to 0.204, 0.304 and 0.094.
Kernel gaussianKernel(double sigma) {
    std::array<double, 5> bell;
    const double spread = 2 * sigma * sigma;
    for (int texel = 0; texel < std::ssize(bell); ++texel) {
        bell[texel] = std::exp(-texel * texel / spread) / std::sqrt(spread * std::numbers::pi);
    }
    const double inner = bell[1] + bell[2];
    const double outer = bell[3] + bell[4];
    const double total = bell[0] + 2 * inner + 2 * outer;
    // NO_BLUR gives a sigma of 0.002, where every texel but the centre underflows to 0. The test
    // then yields an offset of 0 in place of 0 / 0.
    const auto ratio = [](double part, double whole) { return static_cast<float>(whole > 0 ? part / whole : 0); };
    return {.weights = {ratio(bell[0], total), ratio(inner, total), ratio(outer, total), 0},
            .innerOffset = ratio(bell[1] + 2 * bell[2], inner / total),
            .outerOffset = ratio(3 * bell[3] + 4 * bell[4], outer / total)};
}

// Gives drawing back to the screen, however the render ends.
struct ScreenRestorer {
    GlimStage& stage;

    // Runs on the early return of render and on an exception as well, so the next draw finds
    // neither the blur's target nor its scissor.
    ~ScreenRestorer() {
        gpu::setRenderTarget(nullptr);
        stage.setScissorTransform({});
        stage.setScissorRect({});
    }
};

} // namespace

// A blur of 2.5 by 1 takes 3 + 1 passes, and one of 0 by 0 takes the single pass of NO_BLUR. The
// count reads the member _blurX, not the parameter, so _blurX must stay declared before
// _numPasses.
BlurFilter::BlurFilter(double blurX, double blurY, double scale)
    : _blurX(blurX == 0 && blurY == 0 ? NO_BLUR : blurX)
    , _blurY(blurY)
    , _scale(scale)
    , _numPasses(ceilToInt(_blurX) + ceilToInt(_blurY)) {}

int BlurFilter::getMarginX() const {
    return BASE_MARGIN + ceilToInt(_blurX);
}

int BlurFilter::getMarginY() const {
    return BASE_MARGIN + ceilToInt(_blurY);
}

void BlurFilter::setColor(uint32_t color, double alpha) {
    const auto channel = [&](int shift) { return static_cast<float>(color >> shift & 0xFF) / 255; };
    _color = {channel(16), channel(8), channel(0), static_cast<float>(alpha)};
}

// Draws the source into pass texture 0, then lets the passes swap between the two textures. Three
// passes go 0 to 1, 1 to 0, and 0 to the destination, so no pass reads the texture that it writes.
void BlurFilter::render(GlimElement& source, const Rect& sourceRect, RenderTextureSource& destination, double alpha) {
    if (!source.stage()) throw std::logic_error("only an element on a stage can be blurred");
    const Ref<gpu::Texture> result = destination.texture();
    const ScreenRestorer restorer{*source.stage()};

    // The one pass would be a plain copy, and of a whole screen at that.
    if (_blurX == NO_BLUR && _blurY == 0 && !_color) return drawSource(source, sourceRect, *result, alpha);

    drawSource(source, sourceRect, passTexture(0, *result), alpha);
    for (int pass = 0; pass < _numPasses; ++pass) {
        drawPass(pass, passTexture(pass, *result), pass + 1 == _numPasses ? *result : passTexture(pass + 1, *result));
    }
}

gpu::Texture& BlurFilter::passTexture(int pass, const gpu::Texture& destination) {
    Ref<gpu::Texture>& texture = _passTextures[pass % 2];
    if (!texture || !texture->isValid()) {
        texture = make<gpu::Texture>(destination.width(), destination.height(), gpu::Texture::Use::RenderTarget);
    }
    return *texture;
}

void BlurFilter::drawSource(GlimElement& source, const Rect& sourceRect, gpu::Texture& target, double alpha) const {
    GlimStage& stage = *source.stage();
    // Turns margins from destination pixels into units of the source's parent. For a stage it is
    // 0, so that the stage fills the target to its edges.
    const double marginScale = &source == &stage ? 0 : _scale / (stage.scaleY() * GlimStage::ContentScaleFactor);
    const Rect region = Rect{0, 0, sourceRect.width, sourceRect.height}.inflated(getMarginX() * marginScale,
                                                                                 getMarginY() * marginScale);
    // Moves the region's corner to 0 first, then shrinks the region to a unit square. With 4 units
    // of margin around 100 by 50, (-4, -4) goes to (0, 0) and (104, 54) to (1, 1).
    const Matrix parentToUnit =
        Matrix::scaling(1 / region.width, 1 / region.height) * Matrix::translation(-region.x, -region.y);
    constexpr Matrix UNIT_TO_CLIP{2, 0, 0, -2, -1, 1};

    // Containers scale their clip rectangles by the stage's scale after this transform, so it undoes that too.
    const Matrix stageScale = Matrix::scaling(stage.scaleX(), stage.scaleY());
    const Matrix viewportToParent = source.parent() ? source.parent()->globalToLocalTransform() : Matrix();
    const Matrix viewportToTarget = Matrix::scaling(target.width(), target.height()) * parentToUnit * viewportToParent;

    gpu::setRenderTarget(&target);
    gpu::clear();
    stage.setScissorRect({});
    stage.setScissorTransform(stageScale.inverted() * viewportToTarget * stageScale);
    source.render(UNIT_TO_CLIP * parentToUnit, alpha);
}

void BlurFilter::drawPass(int pass, gpu::Texture& from, gpu::Texture& to) {
    if (!_vertices || !_vertices->isValid()) {
        _vertices = make<gpu::VertexBuffer>(PASS_VERTICES, 4);
        _indices = make<gpu::IndexBuffer>(PASS_INDICES);
    }

    const int horizontalPasses = ceilToInt(_blurX);
    const bool horizontal = pass < horizontalPasses;
    // A horizontal blur of 2.5 has 2.5, 1.5 and 0.5 left in its three passes, hence sigmas of 2, 2
    // and 1. Vertical passes start over from _blurY.
    const double blurLeft = horizontal ? _blurX - pass : _blurY - (pass - horizontalPasses);
    const auto [weights, inner, outer] = gaussianKernel(MAX_SIGMA * std::min(1.0, blurLeft));
    const float stepU = horizontal ? 1.0f / static_cast<float>(from.width()) : 0;
    const float stepV = horizontal ? 0 : 1.0f / static_cast<float>(from.height());
    // Only the last pass tints, so that the colour's alpha is multiplied in once.
    const bool tinted = _color && pass + 1 == _numPasses;

    gpu::setRenderTarget(&to);
    GlimProgram& program = (tinted ? GlimProgram::getTintedBlur() : GlimProgram::getBlur()).use();
    program.setTransform({});
    program.setVertexConstant(OFFSETS, {inner * stepU, inner * stepV, outer * stepU, outer * stepV});
    program.setFragmentConstant(WEIGHTS, weights);
    if (tinted) program.setFragmentConstant(TINT, *_color);

    // Every pixel is replaced, so the target needs no clearing.
    gpu::setBlend(gpu::BlendFactor::One, gpu::BlendFactor::Zero);
    gpu::setTexture(0, from);
    gpu::setAttribute(0, *_vertices, 0, 2);
    gpu::setAttribute(1, *_vertices, 2, 2);
    gpu::drawTriangles(*_indices);
}

// The filter stays usable, since passTexture and drawPass make again what is null.
void BlurFilter::dispose() {
    _vertices.reset();
    _indices.reset();
    _passTextures = {};
}

Ref<GlimImage> BlurFilter::buildGlow(GlimElement& object, const Rect& bounds, uint32_t color, double alpha,
                                     double blurX, double blurY, double scale) {
    const double screenDensity = GlimUtils::ScreenPixelDensity;
    BlurFilter filter(blurX * screenDensity, blurY * screenDensity, scale);
    filter.setColor(color, alpha);

    // With a screen density of 2, a scale of 2 and a blur of 1, a 100 by 50 object gets a density
    // of 1, margins of 3 + 2 = 5, and a texture of 110 by 60.
    const double density = screenDensity / scale;
    const int width = toInt(density * bounds.width) + 2 * filter.getMarginX();
    const int height = toInt(density * bounds.height) + 2 * filter.getMarginY();
    const auto source = make<RenderTextureSource>(width, height, density);
    const auto atlas = make<GlimTextureAtlas>(source);
    const auto texture = atlas->addTexture("default", 0, 0, width, height, -filter.getMarginX(), -filter.getMarginY());
    // Comes before render, which draws into the texture of this source.
    atlas->bind(object.stage());

    filter.render(object, bounds, *source);
    return make<GlimImage>(texture);
}
