// Reads a setup header's codebooks as the decoder would, up to what sizes their tables, and the streams' headers as the
// decoder's own page reader gathers them.
#include "platform/audio/VorbisSetup.h"

#include "platform/MediaFiles.h"

#include <fmt/format.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>

namespace platform::VorbisSetup {
namespace {

constexpr std::string_view CAPTURE = "OggS";
constexpr size_t PAGE_HEADER = 27;
constexpr size_t CHECKSUM_AT = 22;
constexpr uint8_t FIRST_PAGE = 0x02;
// A stream's identification, comments and setup come first, in that order.
constexpr int HEADER_PACKETS = 3;
constexpr std::string_view SETUP_START = "\x05vorbis";
constexpr uint32_t BOOK_MARK = 0x564342;
// The longest code that the decoder takes.
constexpr uint32_t LONGEST_CODE = 32;
constexpr size_t FEED = 64 * 1024;

// The bits of a packet from the lowest of each byte up, as the format packs them.
class Bits {
public:
    explicit Bits(ByteView bytes)
        : _bytes(bytes) {}

    // Nothing past the end.
    std::optional<uint32_t> read(uint32_t count) {
        if (count > left()) return std::nullopt;
        uint32_t value = 0;
        for (uint32_t bit = 0; bit < count; ++bit, ++_at) {
            value |= static_cast<uint32_t>(_bytes[_at / 8] >> (_at % 8) & 1U) << bit;
        }
        return value;
    }

    bool skip(uint64_t count) {
        if (count > left()) return false;
        _at += count;
        return true;
    }

    uint64_t left() const { return static_cast<uint64_t>(_bytes.size()) * 8 - _at; }

private:
    ByteView _bytes;
    uint64_t _at = 0;
};

// The bits that hold a count up to `value`.
uint32_t bitsFor(uint32_t value) {
    uint32_t bits = 0;
    for (; value != 0; value >>= 1) ++bits;
    return bits;
}

struct Totals {
    long entries = 0;
    long values = 0;
};

constexpr std::string_view CUT_SHORT = "a setup that ends inside a codebook";

// One book, from its mark to the end of its lookup table.
std::optional<std::string> bookProblem(Bits& bits, int book, Totals& totals) {
    const auto mark = bits.read(24);
    const auto dimensions = bits.read(16);
    const auto entries = bits.read(24);
    if (!mark || !dimensions || !entries) return std::string(CUT_SHORT);
    if (*mark != BOOK_MARK) return fmt::format("codebook {} without its mark", book);
    if (*entries > MOST_BOOK_ENTRIES) return fmt::format("codebook {} of {} entries", book, *entries);
    totals.entries += *entries;
    if (totals.entries > MOST_ENTRIES) return fmt::format("codebooks of more than {} entries in all", MOST_ENTRIES);
    const auto ordered = bits.read(1);
    if (!ordered) return std::string(CUT_SHORT);
    if (*ordered == 0) {
        const auto sparse = bits.read(1);
        if (!sparse) return std::string(CUT_SHORT);
        for (uint32_t entry = 0; entry < *entries; ++entry) {
            const auto used = *sparse != 0 ? bits.read(1) : std::optional<uint32_t>(1);
            if (!used || (*used != 0 && !bits.skip(5))) return std::string(CUT_SHORT);
        }
    } else {
        const auto first = bits.read(5);
        if (!first) return std::string(CUT_SHORT);
        for (uint32_t entry = 0, length = *first + 1; entry < *entries; ++length) {
            const auto count = bits.read(bitsFor(*entries - entry));
            if (!count) return std::string(CUT_SHORT);
            if (length > LONGEST_CODE || *count > *entries - entry) {
                return fmt::format("codebook {} whose lengths do not add up", book);
            }
            entry += *count;
        }
    }
    const auto lookup = bits.read(4);
    if (!lookup) return std::string(CUT_SHORT);
    if (*lookup == 0) return std::nullopt;
    if (*lookup > 2) return fmt::format("codebook {} of an unknown lookup", book);
    if (*dimensions == 0) return fmt::format("codebook {} of no dimensions", book);
    // The decoder unpacks a value for each dimension of each entry, whichever lookup it has.
    totals.values += static_cast<long>(*entries) * *dimensions;
    if (totals.values > MOST_VALUES) return fmt::format("codebooks of more than {} values in all", MOST_VALUES);
    if (!bits.skip(64)) return std::string(CUT_SHORT);
    const auto valueBits = bits.read(4);
    if (!valueBits || !bits.skip(1)) return std::string(CUT_SHORT);
    uint64_t stored = static_cast<uint64_t>(*entries) * *dimensions;
    if (*lookup == 1) {
        // The most values r with r to the power of the dimensions no more than the entries.
        uint64_t root = 0;
        const auto fits = [&](uint64_t candidate) {
            uint64_t power = 1;
            for (uint32_t dimension = 0; dimension < *dimensions && power <= *entries; ++dimension) power *= candidate;
            return power <= *entries;
        };
        while (fits(root + 1)) ++root;
        stored = root;
    }
    if (!bits.skip(stored * (*valueBits + 1))) return std::string(CUT_SHORT);
    return std::nullopt;
}

std::optional<std::string> setupProblem(ByteView packet) {
    if (!viewAsText(packet).starts_with(SETUP_START)) return std::nullopt;
    Bits bits(packet.subspan(SETUP_START.size()));
    const auto books = bits.read(8);
    if (!books) return std::string(CUT_SHORT);
    Totals totals;
    for (int book = 0; book <= static_cast<int>(*books); ++book) {
        if (std::optional<std::string> problem = bookProblem(bits, book, totals)) return problem;
    }
    return std::nullopt;
}

uint32_t littleEndian(ByteView bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at + 3]) << 24 | static_cast<uint32_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(bytes[at + 1]) << 8 | bytes[at];
}

// The page that starts at `at` if its header says that it opens a stream and its lengths keep it inside the file,
// whether or not its checksum matches.
std::optional<ByteView> streamOpening(ByteView file, size_t at) {
    if (file.size() - at < PAGE_HEADER || (file[at + 5] & FIRST_PAGE) == 0) return std::nullopt;
    const size_t segments = file[at + PAGE_HEADER - 1];
    if (file.size() - at - PAGE_HEADER < segments) return std::nullopt;
    size_t length = PAGE_HEADER + segments;
    for (size_t segment = 0; segment < segments; ++segment) length += file[at + PAGE_HEADER + segment];
    if (length > file.size() - at) return std::nullopt;
    return file.subspan(at, length);
}

// The page reader and the stream's packets of the decoder's library.
struct Reader {
    Reader() { ogg_sync_init(&sync); }
    ~Reader() {
        ogg_sync_clear(&sync);
        if (streaming) ogg_stream_clear(&stream);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool streaming = false;
};

// The first packets of the stream that the page at the start of `rest` opens, gathered as the decoder gathers them
// from there: its pages among any others, past what is not a page.
std::optional<std::string> streamProblem(ByteView rest) {
    Reader reader;
    size_t fed = 0;
    int packets = 0;
    while (packets < HEADER_PACKETS) {
        ogg_page page;
        const int found = ogg_sync_pageout(&reader.sync, &page);
        if (found == 0) {
            if (fed == rest.size()) break;
            const size_t step = std::min(FEED, rest.size() - fed);
            char* into = ogg_sync_buffer(&reader.sync, static_cast<long>(step));
            if (into == nullptr) return "a stream that could not be read";
            std::memcpy(into, rest.data() + fed, step);
            ogg_sync_wrote(&reader.sync, static_cast<long>(step));
            fed += step;
            continue;
        }
        if (found < 0) continue;
        if (!reader.streaming) {
            ogg_stream_init(&reader.stream, ogg_page_serialno(&page));
            reader.streaming = true;
        }
        if (ogg_stream_pagein(&reader.stream, &page) != 0) continue;
        ogg_packet packet;
        for (int given = 0; packets < HEADER_PACKETS && (given = ogg_stream_packetout(&reader.stream, &packet)) != 0;) {
            if (given < 0) continue;
            ++packets;
            if (auto problem = setupProblem({packet.packet, static_cast<size_t>(packet.bytes)})) return problem;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> problem(ByteView file) {
    const std::string_view text = viewAsText(file);
    int openings = 0;
    int streams = 0;
    for (size_t at = text.find(CAPTURE); at != std::string_view::npos; at = text.find(CAPTURE, at + 1)) {
        const std::optional<ByteView> page = streamOpening(file, at);
        if (!page) continue;
        // Each costs the reading of its page, up to 64 KiB, to see whether its checksum matches.
        if (++openings > MOST_OPENINGS)
            return fmt::format("more than {} pages that say that they begin a stream", MOST_OPENINGS);
        if (MediaFiles::oggPageChecksum(*page) != littleEndian(*page, CHECKSUM_AT)) continue;
        if (++streams > MOST_STREAMS) return fmt::format("more than {} streams", MOST_STREAMS);
        if (std::optional<std::string> found = streamProblem(file.subspan(at))) return found;
    }
    return std::nullopt;
}

} // namespace platform::VorbisSetup
