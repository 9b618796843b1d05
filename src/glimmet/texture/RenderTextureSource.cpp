/*
 * Lets the GPU draw elements straight into a texture. The upload creates it as a render target and
 * gives it to the binding, while the source keeps only a weak reference; rendering does nothing
 * while there is no such texture.
 */
#include "glimmet/texture/RenderTextureSource.h"

#include "glimmet/elements/GlimElement.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"

namespace gpu = platform::gpu;

RenderTextureSource::RenderTextureSource(int width, int height, double pixelDensity)
    : GlimTextureSource(width, height, true, pixelDensity) {}

void RenderTextureSource::render(GlimElement& element, const Matrix& modelView, double alpha, bool clear) {
    if (!_texture) return;
    gpu::setRenderTarget(_texture.get());
    if (clear) gpu::clear();
    element.render(modelView, alpha);
    gpu::setRenderTarget(nullptr);
}

void RenderTextureSource::upload(GlimTextureBinding& binding) {
    binding.BaseTexture =
        make<gpu::Texture>(std::max(1, textureWidth()), std::max(1, textureHeight()), gpu::Texture::Use::RenderTarget);
    // Set here because no bitmap will follow: getBitmapData delivers only null.
    binding.TextureUploaded = true;
    _texture = binding.BaseTexture;
}

void RenderTextureSource::getBitmapData(const BitmapCallback& callback) {
    callback(nullptr);
}

std::string RenderTextureSource::toString() const {
    return "RenderTextureSource " + sizeText();
}
