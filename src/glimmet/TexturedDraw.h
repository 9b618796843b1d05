// The GPU state shared by everything that draws from an atlas: images, movies and image collections.
#pragma once

#include "glimmet/GlimProgram.h"

class GlimElement;
class GlimImage;
class GlimTexture;
struct Matrix;
class GlimTextureAtlas;

struct TexturedDraw {
    bool smoothing = true;
    GlimImage* mask = nullptr;
    // In place of the factors that suit the atlas.
    std::optional<platform::gpu::BlendFactor> sourceBlend;
    std::optional<platform::gpu::BlendFactor> destinationBlend;
    // The texture holds no transparent pixel, whatever its source says: drawn whole, it is copied, not blended.
    bool opaque = false;

    // Sets the blend, the cheapest program for the element's tints, the textures and the fragment constants. The
    // caller then sets the transform and draws, usually with GlimTextureBinding::draw. Null when the atlas or the
    // mask is not uploaded yet.
    GlimProgram* begin(GlimElement& element, GlimTextureAtlas& atlas, double combinedAlpha) const;

    // Whether every pixel that the texture covers, drawn so, samples it at a texel's centre: unscaled, unturned and
    // at whole pixels, where smoothing reads just that texel.
    static bool fallsOnTexels(const Matrix& transform, const GlimTexture& texture);
};
