/*
 * Prepares the GPU to draw an element from an atlas. begin picks the program, binds the mask to
 * texture unit 1 and the atlas to unit 0, then sets the blend and the tints; it gives up with null
 * when a texture is not ready. fallsOnTexels is a separate check on a finished transform and
 * changes no state.
 */
#include "glimmet/TexturedDraw.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"

#include <cmath>

namespace gpu = platform::gpu;

namespace {

GlimProgram::Kind pickProgram(const GlimElement& element, double combinedAlpha) {
    using enum GlimProgram::Kind;
    // Alpha is applied through the multiply tint, so anything but 1 needs a multiplying program
    // even without a tint.
    const bool multiplies = combinedAlpha != 1 || element.hasTintMult();
    if (element.hasTintAdd()) return multiplies ? TexturedTintedMultAdd : TexturedTintedAdd;
    return multiplies ? TexturedTintedMult : Textured;
}

bool applyMask(GlimProgram& program, GlimImage& mask, gpu::Filter filter) {
    // A mask off the stage, or without a texture, counts as not ready, and begin then draws
    // nothing instead of drawing unmasked.
    if (!mask.stage() || !mask.texture()) return false;
    const auto binding = mask.texture()->atlas()->bind(mask.stage());
    if (!binding || !binding->TextureUploaded) return false;

    const TextureRegion& region = mask.texture()->region();
    gpu::setTexture(1, *binding->BaseTexture, filter);
    program.setMaskTransform(mask.getMaskTransform());
    program.setFragmentConstant(2, mask.TintMultVector);
    program.setFragmentConstant(3, mask.TintAddVector);
    program.setFragmentConstant(4, {static_cast<float>(region.MinU), static_cast<float>(region.MinV),
                                    static_cast<float>(region.MaxU), static_cast<float>(region.MaxV)});
    return true;
}

// Within a thousandth of a pixel, which moves no filter's weight.
bool isWhole(double value) {
    return std::abs(value - std::round(value)) < 1e-3;
}

} // namespace

bool TexturedDraw::fallsOnTexels(const Matrix& transform, const GlimTexture& texture) {
    const TextureRegion& region = texture.region();
    if (region.Reflect || transform.b != 0 || transform.c != 0 || region.TextureWidth <= 0 || region.TextureHeight <= 0)
        return false;
    const Point target = gpu::targetSize();
    // Clip space is 2 units wide, hence the half: on a target 800 wide, a = 0.0025 makes one unit
    // one pixel. Its y axis points up, hence the minus in `down`.
    const double across = transform.a * target.x / 2 * region.TextureWidth / region.PixelWidth;
    const double down = -transform.d * target.y / 2 * region.TextureHeight / region.PixelHeight;
    if (std::abs(across - 1) > 1e-6 || std::abs(down - 1) > 1e-6) return false;
    // Whole-pixel distance between the drawn corner and the region's corner in the atlas is
    // enough; they need not coincide.
    const Point corner = transform.transform({region.OffsetX, region.OffsetY});
    return isWhole((corner.x + 1) / 2 * target.x - region.PixelX) &&
           isWhole((1 - corner.y) / 2 * target.y - region.PixelY);
}

GlimProgram* TexturedDraw::begin(GlimElement& element, GlimTextureAtlas& atlas, double combinedAlpha) const {
    if (mask && atlas.compressed()) throw std::logic_error("mask not supported for compressed textures");
    if (!atlas.isUploaded()) return nullptr;

    const auto kind = mask ? GlimProgram::Kind::MaskedTexturedTintedMultAdd : pickProgram(element, combinedAlpha);
    GlimProgram& program = GlimProgram::get(kind).use();
    const auto filter = smoothing || atlas.compressed() ? gpu::Filter::Linear : gpu::Filter::Nearest;
    // First, because binding the mask's atlas may upload a texture.
    if (mask && !applyMask(program, *mask, filter)) return nullptr;
    gpu::setTexture(0, *atlas.binding()->BaseTexture, filter);

    using enum gpu::BlendFactor;
    // An opaque texture still blends when it is faded or masked, since either can make its pixels
    // translucent.
    const bool blends = (atlas.sourceTransparent() && !opaque) || combinedAlpha != 1 || mask;
    gpu::setBlend(sourceBlend.value_or(blends ? atlas.sourceBlend() : One),
                  destinationBlend.value_or(blends ? OneMinusSourceAlpha : Zero));

    // Fills the element's vectors with this draw's alpha, so it must come before the two constants
    // are set from them.
    element.fillTintVectors(combinedAlpha);
    program.setFragmentConstant(0, element.TintMultVector);
    program.setFragmentConstant(1, element.TintAddVector);
    return &program;
}
