// A bitmap in memory that a function draws, and draws again whenever the screen's density asks for other pixels.
#pragma once

#include "glimmet/texture/BitmapTextureSource.h"
#include "glimmet/texture/CustomTextureSource.h"

// For a picture that is drawn once and kept, such as a stretched button face or a particle's picture: it is kept as
// a bitmap source is, so its owner may read it as often as it likes, and it is as sharp at any density as a drawing.
// Its size in virtual units stays; the number of its pixels follows the screen as the atlas rescales.
class RedrawnBitmapSource : public BitmapTextureSource {
public:
    // The painter is told the texture size and the bitmap scale factor, and returns a bitmap of about that size: one
    // a pixel short or over is cut or padded at its right and bottom. `width` and `height` are in source pixels at
    // the pixel density; 0 or less means the screen's. Draws at once.
    RedrawnBitmapSource(CustomTextureSource::SizedBuilder painter, int width, int height, double pixelDensity = 0);

    // Draws the new picture at once, at the scale of now; the atlas's refreshBinding then shows it.
    void setPainter(CustomTextureSource::SizedBuilder painter);

    Rescaling rescaling() const override { return Rescaling::Any; }
    // The kept bitmap, drawn again first where the bitmap scale factor changed since it was drawn.
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override { return "RedrawnBitmapSource " + sizeText(); }
    // How often the picture was drawn.
    int draws() const { return _draws; }

private:
    void paint();

    CustomTextureSource::SizedBuilder _painter;
    double _paintedScale = 0;
    int _draws = 0;
};
