// Pictures and sounds made to order, whole by the structure that the check reads: hostile ones that ask their decoders
// for far more than they hold, and seeds of every part that a decoder reads.
#pragma once

#include "base/Bytes.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace MediaFixtures {

// ---- Ogg Vorbis

// A page of the one stream that these fixtures write, with its checksum: packets laced whole, of that flag byte
// (2 opens the stream, 4 ends it), number and granule position.
Bytes oggPage(const std::vector<Bytes>& packets, uint8_t flags, uint32_t sequence, uint64_t granule);

// A codebook of 2^`lengthBits` entries of that many bits each, of one dimension and no lookup table; or of that many
// dimensions and a lookup table of the first kind, whose values of a bit each the decoder unpacks to one for each
// dimension of each entry.
struct Codebook {
    int lengthBits = 1;
    int dimensions = 1;
    bool lookup = false;
};

// A mono stream at 44.1 kHz: its three headers, the setup with these books (the first one feeds its one residue), and
// one empty audio packet.
Bytes vorbisStream(const std::vector<Codebook>& books);
// A stream of 192 bytes whose one codebook holds 2^21 (two million) entries.
Bytes vorbisOfAHugeCodebook();
// Pages that each begin a stream of their own, whose first packet runs on past the page and never ends: 283 bytes a
// stream, whole by the check.
Bytes oggOfStreamBeginnings(int streams);
// A page that begins a stream, whose one packet holds that many headers of pages that say that they begin one too, of
// no body and with no checksum: one page's beginning more than those headers.
Bytes oggOfFalseBeginnings(int headers);

// ---- PNG

// A chunk of a kind, framed and with its checksum.
Bytes pngChunk(std::string_view kind, ByteView data);
// A whole PNG of one opaque pixel, with these chunks between its header and its picture data.
Bytes onePixelPng(const std::vector<Bytes>& ancillary = {});
// A compressed text chunk that inflates to that many bytes.
Bytes compressedText(size_t inflated);
// A PNG of one pixel with that many compressed texts of 7.9 MB each: 7.7 KB a chunk in the file.
Bytes pngOfCompressedTexts(int chunks);

// ---- JPEG

// A baseline picture of that size in full colour, or a progressive one of a few scans.
Bytes jpeg(int width, int height, bool progressive = false);
// A picture of one colour in inks, each stored as 255 less its amount, as the common editors write them.
Bytes cmykJpeg(int width, int height, std::array<uint8_t, 4> inks);
// Each frame with its scan, one after the other in one file, as the first picture's tables have them.
Bytes jpegOfFrames(const std::vector<std::pair<int, int>>& sizes);

// The files that once passed the check and asked their decoders for gigabytes, overflowed their stacks or held the
// game for minutes, by name: a PNG of 100 and one of 300 compressed texts, a JPEG whose first frame says 51254x12037
// and whose second 1334x200, the Ogg of a huge codebook and one of 4,000 streams begun.
std::vector<std::pair<std::string, Bytes>> hostileFiles();

} // namespace MediaFixtures
