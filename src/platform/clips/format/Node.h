// An element of an art file, after its pieces, repeats and formulas have been worked out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace clips {

struct SourceFile {
    // Relative to the art folder.
    std::string name;
    std::string text;
};

struct SourcePlace {
    const SourceFile* file = nullptr;
    ptrdiff_t offset = 0;

    // "file:line".
    std::string describe() const;
    // Throws a ClipError that begins with the place.
    [[noreturn]] void fail(const std::string& problem) const;
};

struct Node {
    struct Attribute {
        std::string name;
        std::string value;
    };

    // Empty for a stretch of text.
    std::string tag;
    SourcePlace place;
    std::vector<Attribute> attributes;
    std::vector<Node> children;
    std::string text;

    // Empty when it is missing; no attribute has an empty value.
    std::string_view get(std::string_view name) const;
    bool has(std::string_view name) const { return !get(name).empty(); }
    // Present, and not "0".
    bool flag(std::string_view name) const { return has(name) && get(name) != "0"; }
    // An empty value removes it.
    void set(std::string_view name, std::string value);
    // The text directly inside, trimmed.
    std::string content() const;

    [[noreturn]] void fail(const std::string& problem) const { place.fail(problem); }
};

} // namespace clips
