/*
 * Finds and changes the attributes of a node, gathers its text, and turns an offset in a source
 * file into the line that error messages name.
 */
#include "platform/clips/format/Node.h"

#include "base/Text.h"
#include "platform/clips/ClipError.h"

#include <algorithm>
#include <cstring>

namespace clips {

std::string SourcePlace::describe() const {
    const char* next = file->text.data();
    const char* end = next + std::clamp<ptrdiff_t>(offset, 0, std::ssize(file->text));
    int line = 1;
    for (; (next = static_cast<const char*>(std::memchr(next, '\n', end - next))); ++next) ++line;
    return file->name + ":" + std::to_string(line);
}

void SourcePlace::fail(const std::string& problem) const {
    throw ClipError(describe() + ": " + problem);
}

std::string_view Node::get(std::string_view name) const {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name) return attribute.value;
    }
    return {};
}

void Node::set(std::string_view name, std::string value) {
    // The new value goes to the end, so setting an attribute can change the order.
    std::erase_if(attributes, [name](const Attribute& attribute) { return attribute.name == name; });
    if (!value.empty()) attributes.push_back({std::string(name), std::move(value)});
}

std::string Node::content() const {
    std::string all;
    for (const Node& child : children) all += child.text;
    return Text::trimmed(all);
}

} // namespace clips
