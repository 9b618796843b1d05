// A texture source that the GPU draws into.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"
#include "platform/gpu/Gpu.h"

class GlimElement;

// Starts transparent at each new bind of its atlas.
class RenderTextureSource : public GlimTextureSource {
public:
    RenderTextureSource(int width, int height, double pixelDensity = 0);

    // Empty until the atlas is bound.
    Ref<platform::gpu::Texture> texture() const { return _texture.lock(); }
    // `modelView` maps the space of the element's parent to the texture's clip space.
    void render(GlimElement& element, const Matrix& modelView, double alpha = 1, bool clear = true);

    void upload(GlimTextureBinding& binding) override;
    Rescaling rescaling() const override { return Rescaling::None; }
    // Delivers nothing.
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override;

private:
    WeakRef<platform::gpu::Texture> _texture;
};
