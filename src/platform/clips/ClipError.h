// A malformed clip, or a clip, part or label that is not there.
#pragma once

#include <stdexcept>

namespace clips {

class ClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace clips
