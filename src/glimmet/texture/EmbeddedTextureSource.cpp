/*
 * Supplies a packaged picture in one of two ways. Compressed data goes from its file straight to
 * the binding, while a clip of the art library is drawn by getBitmapData and its upload is left to
 * the base class.
 */
#include "glimmet/texture/EmbeddedTextureSource.h"

#include "base/Log.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/Files.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"

EmbeddedTextureSource::EmbeddedTextureSource(std::string name, int width, int height, bool transparent,
                                             double pixelDensity, bool compressed)
    : GlimTextureSource(width, height, transparent, pixelDensity, compressed)
    , _name(std::move(name)) {}

void EmbeddedTextureSource::upload(GlimTextureBinding& binding) {
    if (!compressed()) return GlimTextureSource::upload(binding);
    createTexture(binding);
    // A file that cannot be read becomes empty data, so the binding is called in either case.
    binding.uploadCompressedTexture(platform::Files::read(platform::Files::packagedDir() / _name).value_or(Bytes()));
}

void EmbeddedTextureSource::getBitmapData(const BitmapCallback& callback) {
    if (compressed()) {
        Log::debug("Trying to get bitmap data for compressed texture " + toString());
        // The callback still runs, with an empty Ref, so whoever waits for it gets an answer.
        return callback(nullptr);
    }
    if (!clips::Library::has(_name)) throw std::invalid_argument("unsupported sourceImage " + _name);
    callback(rasterise(*clips::Library::create(_name)));
}
