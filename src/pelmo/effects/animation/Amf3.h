// The part of the AMF3 encoding that baked animations use: scalars, objects and vectors of objects.
#pragma once

#include "base/Bytes.h"

#include <map>
#include <memory>
#include <variant>

namespace amf3 {

struct Composite;
// A null pointer is null. Composites are shared where the encoding refers to an earlier one.
using Item = std::variant<std::shared_ptr<const Composite>, bool, double, std::string>;

// An object with its members, or a vector with its items. An object without a class name is written as dynamic.
struct Composite {
    bool isVector = false;
    std::string className{};
    std::map<std::string, Item> members{};
    std::vector<Item> items{};
};

Bytes encode(const Item& item);
// Reads the first value. Throws std::runtime_error for anything malformed, unsupported or cyclic.
Item decode(ByteView bytes);

} // namespace amf3
