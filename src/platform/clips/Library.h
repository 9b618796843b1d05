// Finds clips by class name among all the SVG files of the art folder. docs/clip-format.md has the format.
#pragma once

#include "platform/clips/MovieClip.h"

#include <functional>

// The packaged art is indexed on first use; each clip is compiled once, when it is first asked for.
namespace clips::Library {

// A new instance at frame 1, of a clip or a symbol. Throws a ClipError when it is missing or malformed.
Ref<MovieClip> create(std::string_view className);
// A new instance, stopped at a frame.
Ref<MovieClip> create(std::string_view className, const Frame& frame);
bool has(std::string_view className);

// Adds the clips of one more SVG document. `fileName` is what errors call it.
void addSource(const std::string& fileName, std::string svg);

// Supplies the text of fields that carry a string key; gives nothing for an unknown key.
using StringLookup = std::function<std::optional<std::string>(const std::string& key)>;
void setStringLookup(StringLookup lookup);
// The text of a string key through that lookup, for words outside a field; nothing without a lookup.
std::optional<std::string> lookUpString(const std::string& key);

struct Entry {
    std::string className;
    // Relative to the art folder.
    std::string fileName;
};

// Every clip and symbol that `create` can make, in file order.
std::vector<Entry> entries();
// Files that could not be read and names that are defined twice, each as "file:line: what".
std::vector<std::string> indexFaults();

} // namespace clips::Library
