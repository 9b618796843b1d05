// Reads a <field> element.
#pragma once

#include "platform/clips/Library.h"
#include "platform/clips/format/Node.h"

namespace clips {

struct FieldDesign {
    // Its place around the element's origin.
    Rect box;
    std::function<Ref<DisplayObject>()> make;
};

FieldDesign readField(const Node& node, Rect box);
void setFieldStringLookup(Library::StringLookup lookup);

} // namespace clips
