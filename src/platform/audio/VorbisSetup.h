// The codebooks that an Ogg Vorbis file's setup headers declare, read and bounded before the decoder builds them: the
// decoder sizes a book's tables on its stack and its heap by the entries that the book claims, which a few bytes can
// set to millions.
#pragma once

#include "base/Bytes.h"

#include <optional>
#include <string>

namespace platform::VorbisSetup {

// The most entries in one codebook, and in all the books of a setup; and the most values that the books' lookup
// tables unpack to, in all. An encoder's books are far smaller: the packaged sounds' largest holds 6,561 entries, and
// their setups 11,693 entries and 61,014 values at most.
inline constexpr long MOST_BOOK_ENTRIES = 1L << 16;
inline constexpr long MOST_ENTRIES = 1L << 18;
inline constexpr long MOST_VALUES = 1L << 20;
// The most streams that may begin in a file. A sound is one stream, or a few chained; each stream's headers are
// gathered from the page that begins it to as far as they take, so that the file may be read once for each: a
// megabyte of pages that each begin a stream whose headers never end took minutes.
inline constexpr int MOST_STREAMS = 8;
// The most pages that say that they begin a stream, as their headers read, whether or not their checksums match: each
// is read whole to see whether it does, and 64 MB of pages whose bodies held such headers took 5 s. Inside a real
// sound's data such a header comes by chance less than once in a terabyte.
inline constexpr int MOST_OPENINGS = 64;

// What is wrong with the setup of any stream in the file, as a clause; nothing when every book is within the bounds
// and no more streams begin than the bound above.
// Every stream is read from every page that begins one, wherever the decoder might find such a page, so that a file
// cannot show it one setup and this check another.
std::optional<std::string> problem(ByteView file);

} // namespace platform::VorbisSetup
