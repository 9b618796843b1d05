// Files written bit by bit and chunk by chunk, with the checksums that make them whole.
#include "support/MediaFixtures.h"

#include "platform/MediaFiles.h"

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
// After <cstdio>, which it needs.
#include <jpeglib.h>

namespace MediaFixtures {
namespace {

void append(Bytes& to, ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void appendBigEndian(Bytes& to, uint32_t value, int bytes = 4) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) to.push_back(static_cast<uint8_t>(value >> shift));
}

void appendLittleEndian(Bytes& to, uint64_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) to.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

// Bits from the lowest of each byte up, as Vorbis packs them.
class BitWriter {
public:
    // Past its 64th bit, a value gives zeros.
    void put(uint64_t value, int count) {
        for (int bit = 0; bit < count; ++bit, ++_bits) {
            if (_bits % 8 == 0) _bytes.push_back(0);
            const uint64_t given = bit < 64 ? value >> bit & 1U : 0;
            _bytes.back() |= static_cast<uint8_t>(given << (_bits % 8));
        }
    }
    void text(std::string_view text) {
        for (const char c : text) put(static_cast<uint8_t>(c), 8);
    }
    Bytes bytes() const { return _bytes; }

private:
    Bytes _bytes;
    size_t _bits = 0;
};

int bitsFor(uint64_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1) ++bits;
    return bits;
}

Bytes identification() {
    BitWriter header;
    header.text("\x01vorbis");
    header.put(0, 32);
    header.put(1, 8);
    header.put(44100, 32);
    header.put(0, 32 * 3);
    // Blocks of 256 and 2048 samples.
    header.put(8, 4);
    header.put(11, 4);
    header.put(1, 1);
    return header.bytes();
}

Bytes comments() {
    BitWriter header;
    header.text("\x03vorbis");
    header.put(6, 32);
    header.text("Pelmo2");
    header.put(0, 32);
    header.put(1, 1);
    return header.bytes();
}

Bytes setup(const std::vector<Codebook>& books) {
    BitWriter header;
    header.text("\x05vorbis");
    header.put(books.size() - 1, 8);
    for (const Codebook& book : books) {
        const uint64_t entries = uint64_t{1} << book.lengthBits;
        header.put(0x564342, 24);
        header.put(static_cast<uint64_t>(book.dimensions), 16);
        header.put(entries, 24);
        // Ordered: every entry of the one length.
        header.put(1, 1);
        header.put(book.lengthBits - 1, 5);
        header.put(entries, bitsFor(entries));
        header.put(book.lookup ? 1 : 0, 4);
        if (!book.lookup) continue;
        // Values from 0 in steps of 0, of one bit each, not in sequence: as many as the most that, raised to the
        // power of the dimensions, stay within the entries.
        header.put(0, 32 + 32 + 4 + 1);
        uint64_t stored = 1;
        const auto fits = [&](uint64_t values) {
            uint64_t power = 1;
            for (int dimension = 0; dimension < book.dimensions && power <= entries; ++dimension) power *= values;
            return power <= entries;
        };
        while (fits(stored + 1)) ++stored;
        header.put(0, static_cast<int>(stored));
    }
    // One time-domain transform, of the one kind there is.
    header.put(0, 6);
    header.put(0, 16);
    // One floor of the second kind, with no partitions.
    header.put(0, 6);
    header.put(1, 16);
    header.put(0, 5 + 2 + 4);
    // One residue, over nothing, classified by the first book.
    header.put(0, 6);
    header.put(0, 16);
    header.put(0, 24 * 3 + 6 + 8);
    header.put(0, 3 + 1);
    // One mapping of one submap and no coupling.
    header.put(0, 6);
    header.put(0, 16);
    header.put(0, 1 + 1 + 2);
    header.put(0, 8 * 3);
    // One mode, of short blocks.
    header.put(0, 6);
    header.put(0, 1 + 16 + 16 + 8);
    header.put(1, 1);
    return header.bytes();
}

constexpr uint32_t SERIAL = 0x50454C4D;

// ---- JPEG

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf failed{};
};

[[noreturn]] void failJpeg(j_common_ptr encoder) {
    std::longjmp(reinterpret_cast<JpegErrors*>(encoder->err)->failed, 1);
}

// Where a marker's segment starts: its 0xFF.
size_t findMarker(const Bytes& file, uint8_t kind, size_t from = 2) {
    for (size_t at = from; at + 1 < file.size(); ++at) {
        if (file[at] == 0xFF && file[at + 1] == kind) return at;
    }
    throw std::invalid_argument("no such marker");
}

void putSize(Bytes& file, size_t frame, std::pair<int, int> size) {
    file[frame + 5] = static_cast<uint8_t>(size.second >> 8);
    file[frame + 6] = static_cast<uint8_t>(size.second);
    file[frame + 7] = static_cast<uint8_t>(size.first >> 8);
    file[frame + 8] = static_cast<uint8_t>(size.first);
}

// ---- Ogg

// A page of those segments' lengths and that body, with its checksum.
Bytes framedPage(uint32_t serial, uint8_t flags, uint32_t sequence, uint64_t granule, ByteView lacing, ByteView body) {
    if (lacing.size() > 255) throw std::invalid_argument("a page of more than 255 segments");
    Bytes page = toBytes("OggS");
    page.push_back(0);
    page.push_back(flags);
    appendLittleEndian(page, granule, 8);
    appendLittleEndian(page, serial, 4);
    appendLittleEndian(page, sequence, 4);
    appendLittleEndian(page, 0, 4);
    page.push_back(static_cast<uint8_t>(lacing.size()));
    append(page, lacing);
    append(page, body);
    const uint32_t sum = platform::MediaFiles::oggPageChecksum(page);
    for (int index = 0; index < 4; ++index) page[22 + index] = static_cast<uint8_t>(sum >> (8 * index));
    return page;
}

} // namespace

Bytes oggPage(const std::vector<Bytes>& packets, uint8_t flags, uint32_t sequence, uint64_t granule) {
    Bytes lacing;
    Bytes body;
    for (const Bytes& packet : packets) {
        for (size_t left = packet.size();; left -= 255) {
            lacing.push_back(static_cast<uint8_t>(std::min<size_t>(left, 255)));
            if (left < 255) break;
        }
        append(body, packet);
    }
    return framedPage(SERIAL, flags, sequence, granule, lacing, body);
}

Bytes vorbisStream(const std::vector<Codebook>& books) {
    Bytes stream = oggPage({identification()}, 0x02, 0, 0);
    append(stream, oggPage({comments(), setup(books)}, 0, 1, 0));
    // One packet of the first mode, which is all that the decoder needs to set up.
    append(stream, oggPage({Bytes{0}}, 0x04, 2, 0));
    return stream;
}

Bytes vorbisOfAHugeCodebook() {
    return vorbisStream({{.lengthBits = 21}});
}

Bytes oggOfStreamBeginnings(int streams) {
    // One full segment, which says that the packet goes on in the next page.
    const Bytes lacing{255};
    const Bytes unended(255, 0x01);
    Bytes file;
    for (int stream = 0; stream < streams; ++stream) {
        append(file, framedPage(SERIAL + static_cast<uint32_t>(stream), 0x02, 0, 0, lacing, unended));
    }
    return file;
}

Bytes oggOfFalseBeginnings(int headers) {
    Bytes packet;
    for (int header = 0; header < headers; ++header) {
        append(packet, toBytes("OggS"));
        append(packet, Bytes{0, 0x02});
        append(packet, Bytes(20, 0));
        // One segment, of no bytes.
        append(packet, Bytes{1, 0});
    }
    return oggPage({packet}, 0x02, 0, 0);
}

Bytes pngChunk(std::string_view kind, ByteView data) {
    Bytes chunk;
    appendBigEndian(chunk, static_cast<uint32_t>(data.size()));
    append(chunk, viewAsBytes(kind));
    append(chunk, data);
    appendBigEndian(chunk, platform::MediaFiles::pngChunkChecksum(ByteView(chunk).subspan(4)));
    return chunk;
}

Bytes onePixelPng(const std::vector<Bytes>& ancillary) {
    Bytes file = toBytes("\x89PNG\r\n\x1a\n");
    Bytes header;
    appendBigEndian(header, 1);
    appendBigEndian(header, 1);
    // Eight bits of red, green, blue and alpha.
    append(header, Bytes{8, 6, 0, 0, 0});
    append(file, pngChunk("IHDR", header));
    for (const Bytes& chunk : ancillary) append(file, chunk);
    const Bytes row{0, 0x20, 0x80, 0x40, 0xFF};
    Bytes packed(compressBound(row.size()));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, row.data(), row.size());
    packed.resize(packedSize);
    append(file, pngChunk("IDAT", packed));
    append(file, pngChunk("IEND", {}));
    return file;
}

Bytes compressedText(size_t inflated) {
    const Bytes text(inflated, 'x');
    Bytes data = toBytes("Comment");
    // The end of the keyword, and the one method of compression.
    append(data, Bytes{0, 0});
    Bytes packed(compressBound(text.size()));
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, text.data(), text.size(), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    append(data, packed);
    return pngChunk("zTXt", data);
}

Bytes pngOfCompressedTexts(int chunks) {
    // Just within what libpng inflates of a text by itself.
    constexpr size_t INFLATED = 7'900'000;
    return onePixelPng(std::vector<Bytes>(chunks, compressedText(INFLATED)));
}

namespace {

// Rows of `components` samples a pixel, each made by `sample` from its column's sample and its row.
template <class Sample>
Bytes encodedJpeg(int width, int height, J_COLOR_SPACE colours, int components, bool progressive, Sample sample) {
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
    encoder.input_components = components;
    encoder.in_color_space = colours;
    jpeg_set_defaults(&encoder);
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    while (encoder.next_scanline < encoder.image_height) {
        for (size_t at = 0; at < row.size(); ++at) row[at] = sample(at, encoder.next_scanline);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&encoder, &rows, 1);
    }
    jpeg_finish_compress(&encoder);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&encoder);
    std::free(buffer);
    return file;
}

} // namespace

Bytes jpeg(int width, int height, bool progressive) {
    return encodedJpeg(width, height, JCS_RGB, 3, progressive,
                       [](size_t at, JDIMENSION line) { return static_cast<JSAMPLE>(at * 7 + line * 3); });
}

Bytes cmykJpeg(int width, int height, std::array<uint8_t, 4> inks) {
    return encodedJpeg(width, height, JCS_CMYK, 4, false,
                       [&](size_t at, JDIMENSION) { return static_cast<JSAMPLE>(255 - inks[at % 4]); });
}

Bytes jpegOfFrames(const std::vector<std::pair<int, int>>& sizes) {
    const Bytes picture = jpeg(16, 16);
    const size_t frame = findMarker(picture, 0xC0);
    const size_t end = picture.size() - 2;
    // The tables before the frame, then each frame and what follows it up to the end mark.
    Bytes file(picture.begin(), picture.begin() + static_cast<ptrdiff_t>(frame));
    for (const auto& size : sizes) {
        Bytes framed(picture.begin() + static_cast<ptrdiff_t>(frame), picture.begin() + static_cast<ptrdiff_t>(end));
        putSize(framed, 0, size);
        append(file, framed);
    }
    append(file, Bytes{0xFF, 0xD9});
    return file;
}

std::vector<std::pair<std::string, Bytes>> hostileFiles() {
    return {
        {"texts-100.png", pngOfCompressedTexts(100)},
        {"texts-300.png", pngOfCompressedTexts(300)},
        {"two-frames.jpg", jpegOfFrames({{51254, 12037}, {1334, 200}})},
        {"huge-codebook.ogg", vorbisOfAHugeCodebook()},
        {"streams-begun.ogg", oggOfStreamBeginnings(4000)},
    };
}

} // namespace MediaFixtures
