// A texture source whose pixels are a bitmap in memory.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"

// Its owner may draw into the bitmap at any time, and then calls the atlas's refreshBinding.
class BitmapTextureSource : public GlimTextureSource {
public:
    // A pixel density of 0 or less means the screen's.
    explicit BitmapTextureSource(Ref<clips::Bitmap> bitmap, double pixelDensity = 0);

    const Ref<clips::Bitmap>& bitmap() const { return _bitmap; }
    // Takes the bitmap's size too; the atlas then defines its textures again.
    void setBitmap(Ref<clips::Bitmap> bitmap);
    // Uploads the bitmap again.
    void refresh(GlimTextureBinding& binding);
    // Lets go of the bitmap; later uploads have no data.
    void dispose() { _bitmap.reset(); }

    Rescaling rescaling() const override { return Rescaling::None; }
    // Calls back at once.
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override;

protected:
    // Of that size in source pixels, with no bitmap until the subclass keeps one.
    BitmapTextureSource(int width, int height, double pixelDensity);
    // Leaves the source's size as it is.
    void keep(Ref<clips::Bitmap> bitmap) { _bitmap = std::move(bitmap); }

private:
    Ref<clips::Bitmap> _bitmap;
};
