#include "glimmet/TexturedDraw.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"

namespace gpu = platform::gpu;

namespace {

GlimProgram::Kind pickProgram(const GlimElement& element, double combinedAlpha) {
    using enum GlimProgram::Kind;
    const bool multiplies = combinedAlpha != 1 || element.hasTintMult();
    if (element.hasTintAdd()) return multiplies ? TexturedTintedMultAdd : TexturedTintedAdd;
    return multiplies ? TexturedTintedMult : Textured;
}

bool applyMask(GlimProgram& program, GlimImage& mask, gpu::Filter filter) {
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

} // namespace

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
    const bool blends = (atlas.sourceTransparent() && !opaque) || combinedAlpha != 1 || mask;
    gpu::setBlend(sourceBlend.value_or(blends ? atlas.sourceBlend() : One),
                  destinationBlend.value_or(blends ? OneMinusSourceAlpha : Zero));

    element.fillTintVectors(combinedAlpha);
    program.setFragmentConstant(0, element.TintMultVector);
    program.setFragmentConstant(1, element.TintAddVector);
    return &program;
}
