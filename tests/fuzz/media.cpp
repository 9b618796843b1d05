// Downloaded pictures and sounds decoded whole, as the game decodes them: through the one check before any decoder,
// and once more with every checksum mended, so that the search reaches the decoders behind the check. An input that
// opens with "BOOKS" is the sizes of a Vorbis setup's codebooks instead, a byte each (2 to 2^23 entries), made into a
// whole stream. The build writes seeds of every kind beside the kept ones (media-seeds.cpp).
#include "platform/MediaFiles.h"
#include "platform/audio/OggStream.h"
#include "platform/clips/Bitmap.h"
#include "support/MediaFixtures.h"
#include "support/Setup.h"

#include <algorithm>
#include <array>

namespace {

namespace MediaFiles = platform::MediaFiles;

void putBigEndian(Bytes& file, size_t at, uint32_t value) {
    for (int shift = 24, index = 0; shift >= 0; shift -= 8, ++index)
        file[at + index] = static_cast<uint8_t>(value >> shift);
}

uint32_t bigEndian(const Bytes& file, size_t at) {
    return static_cast<uint32_t>(file[at]) << 24 | static_cast<uint32_t>(file[at + 1]) << 16 |
           static_cast<uint32_t>(file[at + 2]) << 8 | file[at + 3];
}

// The checksum of every chunk that lies inside the file.
bool mendPng(Bytes& file) {
    constexpr size_t SIGNATURE = 8, FRAME = 12;
    if (file.size() < SIGNATURE || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') return false;
    for (size_t at = SIGNATURE; file.size() - at >= FRAME;) {
        const size_t length = bigEndian(file, at);
        if (length > file.size() - at - FRAME) break;
        putBigEndian(file, at + 8 + length, MediaFiles::pngChunkChecksum(ByteView(file).subspan(at + 4, 4 + length)));
        at += FRAME + length;
    }
    return true;
}

// The checksum of every page that lies inside the file.
bool mendOgg(Bytes& file) {
    constexpr size_t HEADER = 27, CHECKSUM = 22;
    if (file.size() < 4 || viewAsText(ByteView(file).first(4)) != "OggS") return false;
    for (size_t at = 0; file.size() - at >= HEADER;) {
        const size_t segments = file[at + HEADER - 1];
        if (file.size() - at - HEADER < segments) break;
        size_t length = HEADER + segments;
        for (size_t segment = 0; segment < segments; ++segment) length += file[at + HEADER + segment];
        if (length > file.size() - at) break;
        const uint32_t sum = MediaFiles::oggPageChecksum(ByteView(file).subspan(at, length));
        for (int index = 0; index < 4; ++index) file[at + CHECKSUM + index] = static_cast<uint8_t>(sum >> (8 * index));
        at += length;
    }
    return true;
}

// As the game decodes them: a picture at its size and smaller, a sound from its first sample to its last.
void decodeWhole(const Bytes& file) {
    clips::Bitmap::decode(file);
    clips::Bitmap::decode(file, 0.3);
    if (MediaFiles::soundProblem(file)) return;
    platform::OggStream sound(std::make_shared<const Bytes>(file));
    if (!sound.isOpen()) return;
    sound.length();
    std::array<float, 2048> samples{};
    while (sound.read(samples) > 0) {
    }
}

// A whole stream whose setup holds books of the sizes given.
Bytes streamOfBooks(ByteView sizes) {
    constexpr int MOST_BOOKS = 256;
    constexpr int SIZES = 23;
    std::vector<MediaFixtures::Codebook> books;
    for (const uint8_t size : sizes.first(std::min<size_t>(sizes.size(), MOST_BOOKS))) {
        books.push_back({.lengthBits = 1 + size % SIZES});
    }
    if (books.empty()) books.push_back({});
    return MediaFixtures::vorbisStream(books);
}

} // namespace

// The sanitizer's quarantine of freed blocks would come to 256 MB over a long search, which the target's memory limit
// counts: a smaller one still finds a block used after it was freed among the last few inputs' pictures.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer calls its hook by this name
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startPlatform();
    constexpr std::string_view BOOKS = "BOOKS";
    if (asText(data, size).starts_with(BOOKS)) {
        decodeWhole(streamOfBooks(ByteView(data, size).subspan(BOOKS.size())));
        return 0;
    }
    Bytes file(data, data + size);
    decodeWhole(file);
    if (mendPng(file) || mendOgg(file)) decodeWhole(file);
    return 0;
}
