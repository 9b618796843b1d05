/*
 * Takes a text for a number only when all of it parses.
 */
#include "platform/clips/Frame.h"

#include <charconv>

namespace clips {

Frame::Frame(std::string_view label) {
    const char* end = label.data() + label.size();
    if (std::from_chars(label.data(), end, _number).ptr == end) return;
    // Parsing "12b" has already stored 12 here.
    _number = 0;
    _label = label;
}

} // namespace clips
