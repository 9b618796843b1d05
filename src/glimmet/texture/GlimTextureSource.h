// Where an atlas's pixels come from.
#pragma once

#include "base/Callback.h"

#include <string>

class GlimTextureBinding;
namespace clips {
class Bitmap;
class DisplayObject;
} // namespace clips

class GlimTextureSource : public RefCounted {
public:
    // Receives a bitmap of the texture size, or an empty Ref. The source may go on using the bitmap.
    using BitmapCallback = Callback<Ref<clips::Bitmap>>;
    // How far the source's pixels can be read again at another scale, as the screen's density changes.
    enum class Rescaling {
        // Pixels that exist once, in memory or on the GPU: never read again.
        None,
        // A picture of its own pixels, read again at most at its own density.
        UpToItsDensity,
        // A drawing, which is as sharp at any scale: it is drawn as much denser as the screen has grown since it was
        // made, as a source made now would be.
        Any,
    };

    // A pixel density of 0 or less means the screen's.
    GlimTextureSource(int width, int height, bool transparent, double pixelDensity, bool compressed = false);

    // In source pixels; 0 while unknown.
    int width() const { return _width; }
    int height() const { return _height; }
    // The atlas must then run updateSource.
    void resize(int width, int height);
    bool transparent() const { return _transparent; }
    bool compressed() const { return _compressed; }
    // Source pixels to a virtual unit.
    double pixelDensity() const { return _pixelDensity; }
    // The atlas must then run updateSource, and upload again where the texture's size changed with it.
    void setPixelDensity(double pixelDensity) { _pixelDensity = pixelDensity; }
    // How much larger than its virtual size the source is drawn, where its owner grows it: its GPU copy then keeps as
    // many pixels as the screen shows of it. 1 at first; the atlas's rescale applies a change.
    double magnification() const { return _magnification; }
    void setMagnification(double magnification) { _magnification = magnification; }

    virtual Rescaling rescaling() const { return Rescaling::UpToItsDensity; }
    // Below 1 for a source denser than the screen, which is rasterised down, and for one larger than the GPU takes,
    // which is drawn smaller until its longer side fits; above 1 for a drawing on a screen that has grown denser since
    // it was made. A compressed source is never rescaled.
    double bitmapScaleFactor() const;
    int textureWidth() const { return textureSide(_width, bitmapScaleFactor()); }
    int textureHeight() const { return textureSide(_height, bitmapScaleFactor()); }
    // At the screen's density, before fitting to the GPU.
    int fullTextureWidth() const { return textureSide(_width, densityScaleFactor()); }
    int fullTextureHeight() const { return textureSide(_height, densityScaleFactor()); }

    // Gives the binding its texture, and fills that when getBitmapData delivers.
    virtual void upload(GlimTextureBinding& binding);
    virtual void getBitmapData(const BitmapCallback& callback) = 0;
    virtual std::string toString() const = 0;

protected:
    // Where a bitmap smaller than the source goes.
    enum class Align { TopLeft, Center };

    void createTexture(GlimTextureBinding& binding) const;
    // Of the texture size, every pixel 0.
    Ref<clips::Bitmap> createBitmap() const;
    // The bitmap itself when it has the texture size, otherwise a copy that has. A bitmap in source pixels is drawn
    // at the texture's density; one that is `prescaled` has it already.
    Ref<clips::Bitmap> fitBitmap(const Ref<clips::Bitmap>& bitmap, Align align = Align::TopLeft,
                                 bool prescaled = false) const;
    // With the top-left of the object's bounds at the origin. Of the object's own transform only the scale counts.
    Ref<clips::Bitmap> rasterise(clips::DisplayObject& object) const;
    // "WxH".
    std::string sizeText() const;

private:
    double densityScaleFactor() const;
    int textureSide(int sourceSide, double scale) const;

    int _width;
    int _height;
    bool _transparent;
    bool _compressed;
    double _pixelDensity;
    double _magnification = 1;
    // The screen's density when the source was made.
    double _madeAtDensity;
};
