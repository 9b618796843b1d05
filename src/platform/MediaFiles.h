// The one check that a picture or a sound passes before any decoder reads it, wherever it came from: a file that
// passes has every part inside it, so that no decoder reads past its end, and nothing larger than the game can hold.
#pragma once

#include "base/Bytes.h"

#include <optional>
#include <string>
#include <utility>

namespace platform::MediaFiles {

// The most pixels that a picture may hold, and the longest side: a texture of 4096 by 4096.
inline constexpr long MOST_PIXELS = 4096L * 4096;
inline constexpr int LONGEST_SIDE = 16384;

// What is wrong with a PNG or JPEG file, as a clause; nothing when it is whole. A PNG is whole when its header comes
// first, every chunk lies inside the file with a checksum that matches, and its end comes last. A JPEG is whole when
// its segments lie inside the file, from its start to its end mark, with one frame and no more than a hundred scans,
// which the decoders read alone. Either is of
// a size from 1 by 1 to the bounds above.
std::optional<std::string> pictureProblem(ByteView file);
// The same for an Ogg sound: pages from the first byte to the last, each whole and with a checksum that matches.
std::optional<std::string> soundProblem(ByteView file);

// The checksums that the check compares: of a PNG chunk's kind and data, and of an Ogg page whose own checksum field
// counts as zeros.
uint32_t pngChunkChecksum(ByteView kindAndData);
uint32_t oggPageChecksum(ByteView page);

// The width and height that a PNG or JPEG file gives in its header, without decoding it.
std::optional<std::pair<int, int>> pictureSize(ByteView file);

} // namespace platform::MediaFiles
