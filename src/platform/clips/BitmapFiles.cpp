// Bitmaps to and from PNG and JPEG.
#include "platform/clips/Bitmap.h"
#include "platform/clips/render/Canvas.h"
#include "platform/clips/render/Pixels.h"

#include <SDL_image.h>
#include <cstring>

namespace clips {
namespace {

using SdlSurface = Owned<SDL_Surface, SDL_FreeSurface>;

constexpr int BYTES_PER_PIXEL = 4;

} // namespace

Ref<Bitmap> Bitmap::decode(ByteView file) {
    const Owned<SDL_RWops, SDL_RWclose> stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())));
    if (!stream || !(IMG_isPNG(stream.get()) || IMG_isJPG(stream.get()))) return {};
    const SdlSurface loaded(IMG_Load_RW(stream.get(), false));
    const SdlSurface image(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!image) return {};

    auto bitmap = make<Bitmap>(image->w, image->h);
    const auto pixels = bitmap->pixels();
    // Rows of four-byte pixels are never padded.
    std::memcpy(pixels.data(), image->pixels, pixels.size_bytes());
    Pixels::premultiply(pixels);
    return bitmap;
}

Bytes Bitmap::encodePng() const {
    Bytes file;
    const auto append = [](void* target, const unsigned char* data, unsigned size) {
        auto& bytes = *static_cast<Bytes*>(target);
        bytes.insert(bytes.end(), data, data + size);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surfaceOver(*this).get(), append, &file) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("could not encode a PNG");
    }
    return file;
}

Bytes Bitmap::encodeJpeg(int quality) const {
    // No JPEG is larger than twice its pixels and its tables.
    constexpr size_t TABLES_SIZE = 4096;
    Bytes file(2 * pixels().size_bytes() + TABLES_SIZE);
    const Owned<SDL_RWops, SDL_RWclose> stream(SDL_RWFromMem(file.data(), static_cast<int>(file.size())));
    const SdlSurface image(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels().data()), _width, _height,
                                                              32, _width * BYTES_PER_PIXEL, SDL_PIXELFORMAT_RGB888));
    if (!image || IMG_SaveJPG_RW(image.get(), stream.get(), false, quality) != 0) {
        throw std::runtime_error(std::string("could not encode a JPEG: ") + IMG_GetError());
    }
    file.resize(SDL_RWtell(stream.get()));
    return file;
}

} // namespace clips
