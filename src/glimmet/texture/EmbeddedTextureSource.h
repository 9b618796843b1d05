// A texture source for a picture that is packaged with the game.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"

class EmbeddedTextureSource : public GlimTextureSource {
public:
    // The name is that of a clip in the art library or, for compressed data, of a file in the packaged folder.
    EmbeddedTextureSource(std::string name, int width, int height, bool transparent = true, double pixelDensity = 1,
                          bool compressed = false);

    // A clip of the art library is drawn; compressed data is never rescaled.
    Rescaling rescaling() const override { return compressed() ? Rescaling::None : Rescaling::Any; }
    void upload(GlimTextureBinding& binding) override;
    // Delivers nothing for compressed data.
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override { return "EmbeddedTextureSource " + _name + " " + sizeText(); }

private:
    std::string _name;
};
