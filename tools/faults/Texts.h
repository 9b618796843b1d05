// A server whose replies carry long texts: every text of a reply and of a pushed message made a given length, and one
// of the texts that a player reads inside each JSON text that they carry (a tournament event's title, a letter's
// header), a different one at each exchange, so that the document stays one that a game may take while its texts take
// their turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace faults {

class LongTexts {
public:
    explicit LongTexts(size_t length);

    // The answer body with each text its own words, then a placeholder's opening sign and letters up to the length: in
    // the last value that a text naming a key fills, or, for one that names a key alone, in a value that fills the
    // placeholder of a key that every table has. As it came when it is no answer of the game server. The sign-in's
    // texts and the server's identity are left as they are: a longer server's name or token would only end the
    // session. A reply grows by 64 MiB at most; the texts after that stay as they came.
    std::string stretch(std::string_view body, int64_t exchange) const;

private:
    size_t _length;
};

} // namespace faults
