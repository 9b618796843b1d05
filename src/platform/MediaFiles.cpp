// Whether a picture or a sound can be decoded to its end, told from its structure alone.
#include "platform/MediaFiles.h"

#include <array>
#include <fmt/format.h>
#include <zlib.h>

namespace platform::MediaFiles {
namespace {

// Walks the structure of PNG, JPEG and Ogg files without decoding them, and puts what is wrong
// into words; an empty optional means that nothing was found. pictureProblem chooses a walk by the
// file's first bytes, while soundProblem goes through Ogg pages itself. In these walks an offset
// moves from part to part, and a part's length is compared with the bytes left before the offset
// passes it. The helpers that read numbers check no bounds, so a caller must first know that the
// bytes are there.
uint32_t bigEndian(ByteView bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

uint32_t bigEndian16(ByteView bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 8 | bytes[at + 1];
}

std::optional<std::string> sizeProblem(std::pair<int, int> size) {
    const auto [width, height] = size;
    // Both bounds count: 16384 by 1024 is exactly MOST_PIXELS and passes, while 8192 by 4096 keeps
    // to the longest side but has twice the pixels. The sides are tested first, so the product is
    // at most 268,435,456 and fits a long of 32 bits.
    if (width < 1 || height < 1 || width > LONGEST_SIDE || height > LONGEST_SIDE ||
        static_cast<long>(width) * height > MOST_PIXELS) {
        return fmt::format("a picture of {}x{}, which no texture holds", width, height);
    }
    return std::nullopt;
}

// ---- PNG

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
// The length, the kind and the checksum around a chunk's data, four bytes each.
constexpr size_t PNG_CHUNK_FRAME = 12;
constexpr size_t PNG_HEADER_LENGTH = 13;
// The signature's 8 bytes, the first chunk's length and kind, then width and height: as far as
// pictureSize reads.
constexpr size_t PNG_HEADER_END = 24;

bool isPng(ByteView file) {
    return viewAsText(file).starts_with(PNG_SIGNATURE);
}

// Goes from chunk to chunk until IEND; a file that runs out before one is cut short. A header
// chunk at 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
std::optional<std::string> pngProblem(ByteView file) {
    bool first = true;
    for (size_t at = PNG_SIGNATURE.size(); at < file.size();) {
        if (file.size() - at < PNG_CHUNK_FRAME) return "cut short";
        const size_t length = bigEndian(file, at);
        // The frame is known to fit, so the subtraction cannot wrap, and a huge length is refused
        // before it is added to an offset.
        if (length > file.size() - at - PNG_CHUNK_FRAME) return "cut short";
        const std::string_view kind = viewAsText(file.subspan(at + 4, 4));
        if (first && (kind != "IHDR" || length != PNG_HEADER_LENGTH)) return "no header";
        first = false;
        // The checksum covers the kind and the data but not the length, and stands right behind
        // them.
        const ByteView checked = file.subspan(at + 4, 4 + length);
        if (pngChunkChecksum(checked) != bigEndian(file, at + 8 + length)) {
            return fmt::format("damaged at byte {}", at);
        }
        at += PNG_CHUNK_FRAME + length;
        if (kind == "IEND") {
            if (at != file.size()) return "more after its end";
            // The first chunk has passed as an IHDR of full length, so the width and height lie
            // where pictureSize looks.
            const auto size = pictureSize(file);
            return size ? sizeProblem(*size) : std::optional<std::string>("no header");
        }
    }
    return "cut short";
}

// ---- JPEG

constexpr uint8_t JPEG_MARK = 0xFF;
constexpr uint8_t JPEG_START = 0xD8;
constexpr uint8_t JPEG_END = 0xD9;
constexpr uint8_t JPEG_SCAN = 0xDA;
// Some encoders leave a few bytes of padding after the end mark.
constexpr size_t JPEG_END_SLACK = 16;
// A progressive encoder makes about ten; each scan is another pass over the whole picture.
constexpr int MOST_JPEG_SCANS = 100;

// The third byte opens the next mark, so both walks over a JPEG can start at offset 2.
bool isJpeg(ByteView file) {
    return file.size() > 2 && file[0] == JPEG_MARK && file[1] == JPEG_START && file[2] == JPEG_MARK;
}

// Every start of frame but the Huffman tables, the arithmetic coding's and their conditioning.
bool isFrame(uint8_t kind) {
    return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

// The restart marks inside a scan, which have no length.
bool isRestart(uint8_t kind) {
    return kind >= 0xD0 && kind <= 0xD7;
}

// Past a scan's coded data: to the next mark that is neither a stuffed byte nor a restart.
size_t pastScan(ByteView file, size_t at) {
    // Coded data writes a real 0xFF as FF 00. In 12 FF 00 34 FF D9 the search passes the pair at 1
    // and stops at 4. With no mark left it gives the file's size, which jpegProblem reports as cut
    // short.
    for (; at + 1 < file.size(); ++at) {
        const uint8_t next = file[at + 1];
        if (file[at] == JPEG_MARK && next != 0 && !isRestart(next)) return at;
    }
    return file.size();
}

// Steps over each segment by its length, except for a scan's coded data, which has none and is
// searched for the next mark. Only the end mark leaves the loop without a problem.
std::optional<std::string> jpegProblem(ByteView file) {
    int scans = 0;
    std::optional<std::pair<int, int>> size;
    size_t at = 2;
    while (true) {
        if (at >= file.size()) return "cut short";
        if (file[at] != JPEG_MARK) return fmt::format("damaged at byte {}", at);
        while (at < file.size() && file[at] == JPEG_MARK) ++at;
        if (at >= file.size()) return "cut short";
        // A run of 0xFF before the kind is fill and has been skipped. From here `at` lies just
        // past the kind, so `at - 2` in the messages is the last 0xFF of the run.
        const uint8_t kind = file[at++];
        if (kind == JPEG_END) break;
        if (isRestart(kind)) continue;
        if (kind == 0 || kind == JPEG_START) return fmt::format("damaged at byte {}", at - 2);
        if (file.size() - at < 2) return "cut short";
        const size_t length = bigEndian16(file, at);
        // The length counts its own two bytes, so it is at least 2, and adding it to `at` leads
        // just past the segment.
        if (length < 2 || length > file.size() - at) return "cut short";
        if (isFrame(kind)) {
            // A decoder reads the first and refuses a second only once it comes to it.
            if (size) return "more than one frame";
            // The length, the precision, the height and the width take 2 + 1 + 2 + 2 = 7 bytes.
            // The height comes first in the file, so the pair is filled from offset 5, then 3.
            if (length < 7) return fmt::format("damaged at byte {}", at - 2);
            size = std::pair{static_cast<int>(bigEndian16(file, at + 5)), static_cast<int>(bigEndian16(file, at + 3))};
        }
        at += length;
        if (kind != JPEG_SCAN) continue;
        if (!size) return "a scan before its frame";
        if (++scans > MOST_JPEG_SCANS) return fmt::format("more than {} scans", MOST_JPEG_SCANS);
        // The length covered only the scan's header; the coded data starts here.
        at = pastScan(file, at);
    }
    if (file.size() - at > JPEG_END_SLACK) return "more after its end";
    if (scans == 0 || !size) return "no scan";
    return sizeProblem(*size);
}

// ---- Ogg

constexpr std::string_view OGG_CAPTURE = "OggS";
// The fixed part of a page's header. Its last byte tells how many entries the segment table behind
// it has.
constexpr size_t OGG_HEADER = 27;
constexpr size_t OGG_CHECKSUM_AT = 22;

// The polynomial 0x04C11DB7, read from the highest bit, eight bytes at a step: table k gives the remainder of a byte
// followed by k zero bytes.
using OggTables = std::array<std::array<uint32_t, 256>, 8>;

// The tables are made once, at the first call, even when several threads arrive together.
const OggTables& oggTables() {
    static const OggTables tables = [] {
        constexpr uint32_t POLYNOMIAL = 0x04C11DB7;
        OggTables made{};
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t value = byte << 24;
            for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000U) != 0 ? value << 1 ^ POLYNOMIAL : value << 1;
            made[0][byte] = value;
        }
        for (size_t table = 1; table < made.size(); ++table) {
            for (uint32_t byte = 0; byte < 256; ++byte) {
                const uint32_t before = made[table - 1][byte];
                // Adds one more zero byte: the remainder moves up by eight bits, and the byte that
                // drops out is folded back in through table 0.
                made[table][byte] = before << 8 ^ made[0][before >> 24];
            }
        }
        return made;
    }();
    return tables;
}

// Continues from a given sum, so a page can be summed in pieces with the same result as in one go.
// Nothing is inverted at the start or the end.
uint32_t oggSum(uint32_t sum, ByteView bytes) {
    const OggTables& t = oggTables();
    size_t at = 0;
    for (; bytes.size() - at >= 8; at += 8) {
        // The sum so far goes into the first four of the eight bytes. Each byte then uses the
        // table numbered by how many bytes of the step follow it: seven for the first, none for
        // the last.
        const uint32_t high = sum ^ bigEndian(bytes, at);
        sum = t[7][high >> 24] ^ t[6][high >> 16 & 0xFF] ^ t[5][high >> 8 & 0xFF] ^ t[4][high & 0xFF] ^
              t[3][bytes[at + 4]] ^ t[2][bytes[at + 5]] ^ t[1][bytes[at + 6]] ^ t[0][bytes[at + 7]];
    }
    // The last bytes, at most seven, go one at a time.
    for (; at < bytes.size(); ++at) sum = sum << 8 ^ t[0][(sum >> 24 ^ bytes[at]) & 0xFF];
    return sum;
}

// Ogg stores its numbers lowest byte first, unlike PNG and JPEG.
uint32_t littleEndian(ByteView bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at + 3]) << 24 | static_cast<uint32_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(bytes[at + 1]) << 8 | bytes[at];
}

} // namespace

std::optional<std::string> pictureProblem(ByteView file) {
    if (isPng(file)) return pngProblem(file);
    if (isJpeg(file)) return jpegProblem(file);
    return "not a PNG or JPEG picture";
}

std::optional<std::string> soundProblem(ByteView file) {
    // An empty file fails here too, so the loop below sees at least one page.
    if (!viewAsText(file).starts_with(OGG_CAPTURE)) return "not an Ogg sound";
    for (size_t at = 0; at < file.size();) {
        if (file.size() - at < OGG_HEADER) return "cut short";
        // The byte after the capture pattern is the version of the format, which is 0.
        if (viewAsText(file.subspan(at, 4)) != OGG_CAPTURE || file[at + 4] != 0) {
            return fmt::format("damaged at byte {}", at);
        }
        const size_t segments = file[at + OGG_HEADER - 1];
        if (file.size() - at - OGG_HEADER < segments) return "cut short";
        size_t length = OGG_HEADER + segments;
        // Each entry of the table is the size of one segment. Two entries of 255 and 10 make a
        // page of 27 + 2 + 265 = 294 bytes; the largest possible has 27 + 255 + 255 * 255 =
        // 65,307.
        for (size_t segment = 0; segment < segments; ++segment) length += file[at + OGG_HEADER + segment];
        if (length > file.size() - at) return "cut short";
        const ByteView page = file.subspan(at, length);
        if (oggPageChecksum(page) != littleEndian(page, OGG_CHECKSUM_AT)) return fmt::format("damaged at byte {}", at);
        at += length;
    }
    return std::nullopt;
}

uint32_t pngChunkChecksum(ByteView kindAndData) {
    // zlib's crc32 started from 0 is the checksum that PNG prescribes. It takes bits in the
    // opposite order to oggSum and inverts the result, so the two cannot stand in for each other.
    return static_cast<uint32_t>(crc32(0, kindAndData.data(), static_cast<uInt>(kindAndData.size())));
}

uint32_t oggPageChecksum(ByteView page) {
    // Too short to hold the field, so it is summed as it is, and the cuts below stay in range.
    // Pages from soundProblem have at least 27 bytes.
    if (page.size() < OGG_CHECKSUM_AT + 4) return oggSum(0, page);
    // The checksum's own field counts as zeros.
    constexpr std::array<uint8_t, 4> FIELD{};
    // Sums the 22 bytes before the field, four zeros in its place, then the rest from 26 on, so
    // the page need not be copied to blank the field.
    const uint32_t sum = oggSum(oggSum(0, page.first(OGG_CHECKSUM_AT)), FIELD);
    return oggSum(sum, page.subspan(OGG_CHECKSUM_AT + 4));
}

// Does its own bounds checks, so it can be called on a file that has not passed pictureProblem. It
// stops at the first frame of a JPEG, and a file damaged further on still gives a size.
std::optional<std::pair<int, int>> pictureSize(ByteView file) {
    if (isJpeg(file)) {
        for (size_t at = 2; at + 4 <= file.size();) {
            if (file[at] != JPEG_MARK) return std::nullopt;
            const uint8_t kind = file[at + 1];
            if (kind == JPEG_MARK) {
                ++at;
                continue;
            }
            const size_t length = bigEndian16(file, at + 2);
            // Here `at` is still on the mark, so the offsets are two higher than in jpegProblem,
            // and the width ends at `at + 9`.
            if (isFrame(kind) && length >= 7 && at + 9 <= file.size()) {
                return std::pair{static_cast<int>(bigEndian16(file, at + 7)),
                                 static_cast<int>(bigEndian16(file, at + 5))};
            }
            // The frame has to come before the first scan, so there is no point in searching
            // beyond one.
            if (kind == JPEG_SCAN || length < 2) return std::nullopt;
            at += 2 + length;
        }
        return std::nullopt;
    }
    // The kind of the first chunk lies at 12, behind the signature's 8 bytes and the chunk's
    // length.
    if (!isPng(file) || file.size() < PNG_HEADER_END || viewAsText(file.subspan(12, 4)) != "IHDR") return std::nullopt;
    // Read as signed, as the format allows no more than 2^31 - 1.
    return std::pair{static_cast<int>(bigEndian(file, 16) & 0x7FFFFFFFU),
                     static_cast<int>(bigEndian(file, 20) & 0x7FFFFFFFU)};
}

} // namespace platform::MediaFiles
