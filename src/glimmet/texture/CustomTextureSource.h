// A texture source whose pixels a function draws, anew for each upload.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"

// The function must own what it captures.
class CustomTextureSource : public GlimTextureSource {
public:
    // Returns a bitmap of the texture size; one of any other size is taken to be in source pixels, and fitted.
    using Builder = std::function<Ref<clips::Bitmap>()>;
    // Is told the texture size and the bitmap scale factor.
    using SizedBuilder = std::function<Ref<clips::Bitmap>(int width, int height, double scale)>;

    CustomTextureSource(Builder builder, int width, int height, bool transparent = true, double pixelDensity = 0);
    // Transparent.
    CustomTextureSource(SizedBuilder builder, int width, int height, double pixelDensity);

    // A builder told the scale draws at any; another gives pixels of its own.
    Rescaling rescaling() const override { return _drawsAtAnyScale ? Rescaling::Any : Rescaling::UpToItsDensity; }
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override { return "CustomTextureSource " + sizeText(); }

private:
    SizedBuilder _builder;
    bool _drawsAtAnyScale;
};
