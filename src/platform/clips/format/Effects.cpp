/*
 * Reads the effect attributes of an element into filters, a tint and a blend mode. Arguments
 * splits a value into words that are read by position, with fallbacks for those left out at the
 * end. The filter builders then pass them on in the order that Filter takes.
 */
#include "platform/clips/format/Effects.h"

#include "platform/clips/format/Attributes.h"

#include <fmt/format.h>
#include <map>

namespace clips {
namespace {

// The words of an attribute, of which the later ones may be left out.
class Arguments {
public:
    Arguments(const Node& node, std::string_view value)
        : _node(node)
        , _words(wordsOf(value)) {}

    bool takeFlag(std::string_view flag) { return std::erase(_words, flag) > 0; }
    double number(size_t index, double fallback) const {
        return index < _words.size() ? numberFrom(_node, _words[index]) : fallback;
    }
    uint32_t color(size_t index, uint32_t fallback = 0) const {
        return index < _words.size() ? colorFrom(_node, _words[index]) : fallback;
    }

private:
    const Node& _node;
    std::vector<std::string_view> _words;
};

constexpr double DEFAULT_BLUR = 6;

// Taken by value, since taking a flag removes its word and moves up those after it. Both flags go
// before the numbers are read, so "#fff inner 8" has its blur at index 1.
Filter glowFrom(Arguments words) {
    const bool inner = words.takeFlag("inner");
    const bool knockout = words.takeFlag("knockout");
    const double blur = words.number(1, DEFAULT_BLUR);
    return Filter::glow(words.color(0), words.number(3, 1), blur, blur, words.number(2, 2), 1, inner, knockout);
}

Filter shadowFrom(const Arguments& words) {
    // In "#000 3 10" the blur is 10, and the two words left out fall back to 0.4 and 90.
    const double blur = words.number(2, DEFAULT_BLUR);
    return Filter::dropShadow(words.number(1, 4), words.number(4, 90), words.color(0), words.number(3, 0.4), blur,
                              blur);
}

Filter bevelFrom(const Arguments& words) {
    const double blur = words.number(1, DEFAULT_BLUR);
    return Filter::bevel(words.number(0, 2), 60, words.color(2, 0xFFFFFF), 0.7, words.color(3, 0x1B1030), 0.4, blur,
                         blur);
}

} // namespace

Filters filtersOf(const Node& node) {
    Filters filters;
    for (const auto& [name, value] : node.attributes) {
        if (name == "glow") filters.push_back(glowFrom({node, value}));
        if (name == "shadow") filters.push_back(shadowFrom({node, value}));
        if (name == "bevel") filters.push_back(bevelFrom({node, value}));
    }
    return filters;
}

ColorTransform tintOf(const Node& node) {
    if (!node.has("tint")) return {};
    const Arguments words(node, node.get("tint"));
    const uint32_t color = words.color(0);
    const double amount = words.number(1, 1);
    // The old colour is scaled by what is left and the tint is added: "#ff8000 0.25" gives
    // multipliers of 0.75 and offsets of 63.75, 32 and 0. The alpha multiplier stays 1.
    const double kept = 1 - amount;
    return {kept, kept, kept, 1, (color >> 16 & 0xFF) * amount, (color >> 8 & 0xFF) * amount, (color & 0xFF) * amount};
}

BlendMode blendModeOf(const Node& node) {
    using enum BlendMode;
    static const std::map<std::string_view, BlendMode> MODES = {
        {"", Normal},       {"layer", Layer}, {"add", Add},    {"multiply", Multiply},
        {"screen", Screen}, {"alpha", Alpha}, {"erase", Erase}};
    // An element without "blend" looks up the empty word and gets Normal.
    const auto found = MODES.find(node.get("blend"));
    if (found == MODES.end()) node.fail(fmt::format("unknown blend \"{}\"", node.get("blend")));
    return found->second;
}

} // namespace clips
