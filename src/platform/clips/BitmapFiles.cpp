// Bitmaps to and from PNG and JPEG.
#include "platform/MediaFiles.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/render/Canvas.h"
#include "platform/clips/render/Pixels.h"

#include <SDL_image.h>
#include <spng.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// After <cstdio>, which it needs.
#include <jerror.h>
#include <jpeglib.h>

namespace clips {
namespace {

using SdlSurface = Owned<SDL_Surface, SDL_FreeSurface>;

constexpr int BYTES_PER_PIXEL = 4;
// A JPEG decoder scales by eighths.
constexpr int JPEG_SCALE_STEPS = 8;
// Keeps a product that should be whole from being rounded up by its last bit.
constexpr double ROUNDING_SLACK = 1e-9;

int scaledSide(int side, double scale) {
    return std::max(1, static_cast<int>(std::ceil(side * scale - ROUNDING_SLACK)));
}

// The decoder's failures come back to the function that called it, past its own frames only: nothing between them
// has a destructor to run.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf failed{};
    // By a warning of data that the decoder skipped or made up.
    bool damaged = false;
};

[[noreturn]] void failJpeg(j_common_ptr decoder) {
    std::longjmp(reinterpret_cast<JpegErrors*>(decoder->err)->failed, 1);
}

// The warnings of data that the decoder skipped or made up; others, such as an unknown revision, harm no pixel.
bool isDamage(int warning) {
    switch (warning) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL: return true;
    default: return false;
    }
}

// Damaged files are told by what they give, not on standard error. A message of level -1 is a warning; the others
// only trace.
void noteJpegMessage(j_common_ptr decoder, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    if (level < 0 && isDamage(errors->manager.msg_code)) errors->damaged = true;
}

// Past this, libjpeg refuses a file rather than take more, besides the bitmap that it fills: the coefficients of four
// components at full resolution, as a progressive file keeps them, and the tables and rows of any file.
constexpr size_t JPEG_BYTES_A_PIXEL = 8;
constexpr size_t JPEG_TABLES_BYTES = 4 << 20;

class JpegDecoder {
public:
    JpegDecoder() {
        _decoder.err = jpeg_std_error(&_errors.manager);
        _errors.manager.error_exit = failJpeg;
        _errors.manager.emit_message = noteJpegMessage;
        jpeg_create_decompress(&_decoder);
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&_decoder); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // In eighths of the file's size, the fewest that reach the scale, and with pixels in a bitmap's order. False for
    // a damaged file, or for one whose frame is not the one that the check read.
    bool start(ByteView file, double scale) {
        if (setjmp(_errors.failed) != 0) return fail();
        jpeg_mem_src(&_decoder, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&_decoder, TRUE);
        if (_errors.damaged) return fail();
        const auto checked = platform::MediaFiles::pictureSize(file);
        if (!checked || checked->first != imageWidth() || checked->second != imageHeight()) return fail();
        _decoder.mem->max_memory_to_use = static_cast<long>(
            static_cast<size_t>(imageWidth()) * static_cast<size_t>(imageHeight()) * JPEG_BYTES_A_PIXEL +
            JPEG_TABLES_BYTES);
        _cmyk = _decoder.jpeg_color_space == JCS_CMYK || _decoder.jpeg_color_space == JCS_YCCK;
        _decoder.out_color_space = _cmyk ? JCS_CMYK : JCS_EXT_BGRA;
        _decoder.scale_num = std::clamp(static_cast<unsigned>(std::ceil(scale * JPEG_SCALE_STEPS - ROUNDING_SLACK)), 1U,
                                        static_cast<unsigned>(JPEG_SCALE_STEPS));
        _decoder.scale_denom = JPEG_SCALE_STEPS;
        jpeg_start_decompress(&_decoder);
        return true;
    }

    int width() const { return static_cast<int>(_decoder.output_width); }
    int height() const { return static_cast<int>(_decoder.output_height); }
    int imageWidth() const { return static_cast<int>(_decoder.image_width); }
    int imageHeight() const { return static_cast<int>(_decoder.image_height); }

    // Into rows of the output width, one after the other.
    bool read(uint32_t* pixels) {
        if (setjmp(_errors.failed) != 0) return fail();
        while (_decoder.output_scanline < _decoder.output_height) {
            uint32_t* start = pixels + static_cast<size_t>(_decoder.output_scanline) * _decoder.output_width;
            JSAMPROW row = reinterpret_cast<JSAMPROW>(start);
            jpeg_read_scanlines(&_decoder, &row, 1);
            if (_cmyk) fromInvertedCmyk({start, _decoder.output_width});
        }
        jpeg_finish_decompress(&_decoder);
        return !_errors.damaged || fail();
    }

    bool damaged() const { return _damaged; }

private:
    bool fail() {
        _damaged = true;
        return false;
    }

    // The inks as the common editors write them, each stored as 255 less its amount: what of each colour the ink
    // leaves, darkened by the black.
    static void fromInvertedCmyk(std::span<uint32_t> row) {
        for (uint32_t& pixel : row) {
            const auto* inks = reinterpret_cast<const uint8_t*>(&pixel);
            const auto left = [&](int ink) { return (static_cast<uint32_t>(inks[ink]) * inks[3] + 127) / 255; };
            pixel = 0xFF000000U | left(0) << 16 | left(1) << 8 | left(2);
        }
    }

    jpeg_decompress_struct _decoder{};
    JpegErrors _errors;
    bool _damaged = false;
    bool _cmyk = false;
};

bool isJpeg(ByteView file) {
    return file.size() > 2 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

Ref<Bitmap> decodeJpeg(ByteView file, double scale, Point& fileSize) {
    JpegDecoder decoder;
    if (!decoder.start(file, scale)) return {};
    fileSize = {static_cast<double>(decoder.imageWidth()), static_cast<double>(decoder.imageHeight())};
    auto bitmap = make<Bitmap>(decoder.width(), decoder.height());
    // Every pixel comes out opaque, so that its colour is premultiplied already.
    if (!decoder.read(bitmap->pixels().data())) return {};
    return bitmap;
}

// What a PNG's ancillary chunks may take, each and all together: the decoder keeps them, compressed texts inflated,
// and refuses a file whose chunks would take more, or that has more than a thousand of them. Texts and colour
// profiles of a few kilobytes are what editors write. The picture's data is not kept, and not bounded so.
constexpr size_t PNG_KEPT_CHUNK_BYTES = 1 << 20;

using PngDecoder = Owned<spng_ctx, spng_ctx_free>;

Ref<Bitmap> decodePng(ByteView file) {
    const PngDecoder png(spng_ctx_new(0));
    if (!png) return {};
    using platform::MediaFiles::LONGEST_SIDE;
    if (spng_set_image_limits(png.get(), LONGEST_SIDE, LONGEST_SIDE) != 0 ||
        spng_set_chunk_limits(png.get(), PNG_KEPT_CHUNK_BYTES, PNG_KEPT_CHUNK_BYTES) != 0 ||
        spng_set_png_buffer(png.get(), file.data(), file.size()) != 0) {
        return {};
    }
    spng_ihdr header{};
    if (spng_get_ihdr(png.get(), &header) != 0) return {};
    const auto checked = platform::MediaFiles::pictureSize(file);
    if (!checked || static_cast<uint32_t>(checked->first) != header.width ||
        static_cast<uint32_t>(checked->second) != header.height ||
        static_cast<long>(header.width) * header.height > platform::MediaFiles::MOST_PIXELS) {
        return {};
    }
    auto bitmap = make<Bitmap>(static_cast<int>(header.width), static_cast<int>(header.height));
    const std::span<uint32_t> pixels = bitmap->pixels();
    size_t size = 0;
    if (spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &size) != 0 || size != pixels.size_bytes() ||
        spng_decode_image(png.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
        return {};
    }
    // Red, green, blue and alpha bytes, read as words of alpha, red, green and blue.
    for (uint32_t& pixel : pixels) pixel = (pixel & 0xFF00FF00U) | (pixel & 0xFFU) << 16 | (pixel >> 16 & 0xFFU);
    Pixels::premultiply(pixels);
    return bitmap;
}

} // namespace

Ref<Bitmap> Bitmap::decode(ByteView file, double scale) {
    if (platform::MediaFiles::pictureProblem(file)) return {};
    scale = std::clamp(scale, ROUNDING_SLACK, 1.0);
    Point fileSize;
    Ref<Bitmap> decoded = isJpeg(file) ? decodeJpeg(file, scale, fileSize) : decodePng(file);
    if (!decoded) return {};
    if (!isJpeg(file)) fileSize = {static_cast<double>(decoded->width()), static_cast<double>(decoded->height())};
    const int width = scaledSide(static_cast<int>(fileSize.x), scale);
    const int height = scaledSide(static_cast<int>(fileSize.y), scale);
    if (decoded->width() == width && decoded->height() == height) return decoded;
    // The rest of the way down.
    auto fitted = make<Bitmap>(width, height);
    const double drawn = scale * fileSize.x / decoded->width();
    fitted->draw(*decoded, Matrix::scaling(drawn, drawn));
    return fitted;
}

std::optional<std::pair<int, int>> Bitmap::fileSize(ByteView file) {
    return platform::MediaFiles::pictureSize(file);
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

namespace {

// Every colour sample at every pixel. The pixels are opaque, as a screen's are, so that premultiplying changed none.
Bytes encodeFullColourJpeg(const uint32_t* pixels, int width, int height, int quality) {
    jpeg_compress_struct encoder{};
    JpegErrors errors;
    encoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&encoder);
    if (setjmp(errors.failed) != 0) {
        jpeg_destroy_compress(&encoder);
        std::free(buffer);
        throw std::runtime_error("could not encode a JPEG");
    }
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = BYTES_PER_PIXEL;
    encoder.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    for (int component = 0; component < encoder.num_components; ++component) {
        encoder.comp_info[component].h_samp_factor = 1;
        encoder.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        // The encoder only reads the row.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<uint32_t*>(pixels + static_cast<size_t>(encoder.next_scanline) * static_cast<size_t>(width)));
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&encoder);
    std::free(buffer);
    return file;
}

} // namespace

Bytes Bitmap::encodeJpeg(int quality, Colour colour) const {
    if (colour == Colour::Full) return encodeFullColourJpeg(pixels().data(), _width, _height, quality);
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
