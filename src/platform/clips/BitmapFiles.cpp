// Bitmaps to and from PNG and JPEG.
#include "platform/MediaFiles.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/render/Canvas.h"
#include "platform/clips/render/Pixels.h"

#include <SDL_image.h>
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
    // a damaged file, or one in colours that the decoder cannot turn into those.
    bool start(ByteView file, double scale) {
        if (setjmp(_errors.failed) != 0) return fail();
        jpeg_mem_src(&_decoder, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&_decoder, TRUE);
        if (_errors.damaged) return fail();
        if (_decoder.jpeg_color_space == JCS_CMYK || _decoder.jpeg_color_space == JCS_YCCK) return false;
        _decoder.out_color_space = JCS_EXT_BGRA;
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
            JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<size_t>(_decoder.output_scanline) *
                                                                   _decoder.output_width);
            jpeg_read_scanlines(&_decoder, &row, 1);
        }
        jpeg_finish_decompress(&_decoder);
        return !_errors.damaged || fail();
    }

    // Whether the file proved damaged, rather than in colours that the decoder cannot give.
    bool damaged() const { return _damaged; }

private:
    bool fail() {
        _damaged = true;
        return false;
    }

    jpeg_decompress_struct _decoder{};
    JpegErrors _errors;
    bool _damaged = false;
};

bool isJpeg(ByteView file) {
    return file.size() > 2 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

// Empty where the decoder cannot take the file, which SDL_image may then read, unless it is `damaged`.
Ref<Bitmap> decodeJpeg(ByteView file, double scale, Point& fileSize, bool& damaged) {
    JpegDecoder decoder;
    const auto failed = [&] {
        damaged = decoder.damaged();
        return Ref<Bitmap>();
    };
    if (!decoder.start(file, scale)) return failed();
    fileSize = {static_cast<double>(decoder.imageWidth()), static_cast<double>(decoder.imageHeight())};
    auto bitmap = make<Bitmap>(decoder.width(), decoder.height());
    // Every pixel comes out opaque, so that its colour is premultiplied already.
    if (!decoder.read(bitmap->pixels().data())) return failed();
    return bitmap;
}

// SDL_image reads a PNG with no regard for a read that comes short, so that at a chunk that runs past the end it
// would read on for good. Past the end this stream gives zeros, which open no chunk and no mark, and so end every
// decoder.
size_t readEnding(SDL_RWops* stream, void* into, size_t size, size_t count) {
    if (size == 0 || count > SIZE_MAX / size) return 0;
    auto& memory = stream->hidden.mem;
    const size_t wanted = size * count;
    const size_t given = std::min(wanted, static_cast<size_t>(memory.stop - memory.here));
    if (given > 0) std::memcpy(into, memory.here, given);
    std::memset(static_cast<uint8_t*>(into) + given, 0, wanted - given);
    memory.here += given;
    return given / size;
}

// Reads `file`, which outlives it.
Owned<SDL_RWops, SDL_RWclose> endingStream(ByteView file) {
    Owned<SDL_RWops, SDL_RWclose> stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())));
    if (stream) stream->read = readEnding;
    return stream;
}

Ref<Bitmap> decodeWithSdl(ByteView file) {
    const Owned<SDL_RWops, SDL_RWclose> stream = endingStream(file);
    if (!stream || !(IMG_isPNG(stream.get()) || IMG_isJPG(stream.get()))) return {};
    const SdlSurface loaded(IMG_Load_RW(stream.get(), false));
    if (!loaded) return {};
    auto bitmap = make<Bitmap>(loaded->w, loaded->h);
    const auto pixels = bitmap->pixels();
    // Converted straight into the bitmap, whose rows of four-byte pixels are never padded.
    if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), loaded->w * BYTES_PER_PIXEL) != 0) {
        return {};
    }
    // Without an alpha channel every pixel comes out opaque, its colour premultiplied already.
    if (SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->palette) Pixels::premultiply(pixels);
    return bitmap;
}

} // namespace

Ref<Bitmap> Bitmap::decode(ByteView file, double scale) {
    if (platform::MediaFiles::pictureProblem(file)) return {};
    scale = std::clamp(scale, ROUNDING_SLACK, 1.0);
    Point fileSize;
    bool damaged = false;
    Ref<Bitmap> decoded = isJpeg(file) ? decodeJpeg(file, scale, fileSize, damaged) : nullptr;
    if (damaged) return {};
    if (!decoded) {
        decoded = decodeWithSdl(file);
        if (!decoded) return {};
        fileSize = {static_cast<double>(decoded->width()), static_cast<double>(decoded->height())};
    }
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
