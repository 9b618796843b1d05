// Zip archives in memory.
#pragma once

#include "base/Bytes.h"

#include <optional>

namespace platform::Zip {

struct Entry {
    // As the archive spells it: pass it through Files::resolveInside before making a path of it.
    std::string name;
    Bytes bytes;
};

// The files, in the archive's order and without its folders. Nothing when it is damaged or unreasonably large.
std::optional<std::vector<Entry>> read(ByteView archive);
Bytes write(const std::vector<Entry>& entries);

} // namespace platform::Zip
