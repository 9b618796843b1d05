/*
 * Reads the attributes of a picture's nodes: it sorts them by role and turns their words into
 * numbers, points, colours, boxes and poses. The readers share one splitter and one strict number
 * parser, and bad input ends in the node's fail, which must not return, since the code after it
 * uses the value that was missing. Taking a box rewrites the node's position, so the placement has
 * to be read after that.
 */
#include "platform/clips/format/Attributes.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/clips/format/Catalogue.h"

#include <cmath>
#include <fmt/format.h>
#include <unordered_map>
#include <unordered_set>

namespace clips {
namespace {

Matrix transformStep(const Node& node, std::string_view name, std::string_view arguments) {
    std::vector<double> n;
    for (const auto word : wordsOf(arguments)) n.push_back(numberFrom(node, word));
    const size_t count = n.size();
    if (name == "translate" && count >= 1) return Matrix::translation(n[0], count > 1 ? n[1] : 0);
    // A single factor is both first and last, so scale(2) scales both axes.
    if (name == "scale" && count >= 1) return Matrix::scaling(n[0], n.back());
    if (name == "rotate" && count == 1) return Matrix::rotation(toRadians(n[0]));
    if (name == "rotate" && count == 3) {
        // Read from right to left: the centre is moved to the origin, turned about it and moved
        // back.
        return Matrix::translation(n[1], n[2]) * Matrix::rotation(toRadians(n[0])) * Matrix::translation(-n[1], -n[2]);
    }
    if (name == "skewX" && count == 1) return {1, 0, std::tan(toRadians(n[0])), 1};
    if (name == "skewY" && count == 1) return {1, std::tan(toRadians(n[0])), 0, 1};
    if (name == "matrix" && count == 6) return {n[0], n[1], n[2], n[3], n[4], n[5]};
    node.fail(fmt::format("bad transform \"{}({})\"", name, arguments));
}

Matrix transformOf(const Node& node) {
    Matrix matrix;
    // Splitting "translate(10,5) scale(2)" at each closing bracket leaves "translate(10,5" and "
    // scale(2", which are then halved at the opening one. A piece without a name, such as a blank
    // tail, is skipped.
    for (const std::string& step : Text::split(node.get("transform"), ")")) {
        const auto halves = Text::split(step, "(");
        const auto name = wordsOf(halves.front());
        if (!name.empty()) matrix = matrix * transformStep(node, name.front(), halves.back());
    }
    return matrix;
}

} // namespace

AttributeRole roleOf(const Node::Attribute& attribute) {
    using enum AttributeRole;
    static const std::unordered_map<std::string_view, AttributeRole> ROLES = {
        {"at", Placement},        {"scale", Placement}, {"rotate", Placement},
        {"skew", Placement},      {"alpha", Placement}, {"opacity", Placement},
        {"transform", Placement}, {"on", Timing},       {"keys", Timing},
        {"name", Part},           {"class", Part},      {"frame", Part},
        {"hidden", Part},         {"mask", Part},       {"tint", Part},
        {"blend", Part},          {"glow", Part},       {"shadow", Part},
        {"bevel", Part},          {"labels", Part},     {"frames", Part},
        {"stop", Part},           {"fps", Part}};
    const auto found = ROLES.find(attribute.name);
    // A reference overrides the table: mask="url(#m)" counts as Drawing, while a mask with another
    // value is a Part.
    return found == ROLES.end() || urlTarget(attribute.value) ? Drawing : found->second;
}

bool isDefinition(const Node& node) {
    // Apart from "clip", these are SVG elements that are not drawn where they stand. The match is
    // case-sensitive.
    static const std::unordered_set<std::string_view> TAGS = {"clip",           "symbol",  "defs",     "linearGradient",
                                                              "radialGradient", "pattern", "clipPath", "mask",
                                                              "filter",         "marker",  "title",    "desc"};
    return TAGS.contains(node.tag);
}

// A run of blanks and commas is one gap, so "10, 20" gives two words and no empty one. The words
// are views into the text, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view text) {
    constexpr std::string_view GAPS = " \t\r\n,";
    std::vector<std::string_view> words;
    for (size_t start = text.find_first_not_of(GAPS); start != text.npos;) {
        const size_t end = text.find_first_of(GAPS, start);
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(GAPS, end);
    }
    return words;
}

double numberFrom(const Node& node, std::string_view word) {
    const auto number = parseNumber(word);
    // Infinity and NaN are refused too, as they would spread through every matrix built from them.
    if (!number || !std::isfinite(*number)) node.fail(fmt::format("\"{}\" is not a number", word));
    return *number;
}

double numberOf(const Node& node, std::string_view attribute, double fallback) {
    return node.has(attribute) ? numberFrom(node, node.get(attribute)) : fallback;
}

Point pairOf(const Node& node, std::string_view attribute, Point fallback) {
    const auto words = wordsOf(node.get(attribute));
    if (words.size() > 2) node.fail(fmt::format("{} takes two numbers", attribute));
    // One number serves for both: scale="2" means 2 by 2, and at="5" means 5, 5. An attribute
    // without words gives the fallback.
    return words.empty() ? fallback : Point{numberFrom(node, words.front()), numberFrom(node, words.back())};
}

std::string resolvedPaint(const Node& node, std::string_view paint) {
    // A dot marks a tone of the palette. Anything with a bracket, such as "url(#a.b)", is passed
    // on unchanged.
    if (paint.find('.') == paint.npos || paint.find('(') != paint.npos) return std::string(paint);
    const auto color = Catalogue::instance().tone(paint);
    if (!color) node.fail(fmt::format("\"{}\" is not a tone of the palette", paint));
    return *color;
}

uint32_t colorFrom(const Node& node, std::string_view word) {
    std::string text = word == "white" ? "#fff" : resolvedPaint(node, word);
    // Doubles each digit of the short form: "#abc" becomes "#aabbcc". Other lengths fail below.
    if (text.size() == 4) text = {text[0], text[1], text[1], text[2], text[2], text[3], text[3]};
    const auto color = text.size() == 7 && text[0] == '#' ? parseNumber("0x" + text.substr(1)) : std::nullopt;
    if (!color) node.fail(fmt::format("\"{}\" is not a colour", word));
    return toUint(*color);
}

std::optional<std::string_view> urlTarget(std::string_view value) {
    constexpr std::string_view OPENING = "url(#";
    if (!value.starts_with(OPENING)) return {};
    // In "url(#glow)" the bracket is at 9 and the opening is 5 long, which leaves the four letters
    // of "glow". Without a closing bracket the rest of the text is taken.
    return value.substr(OPENING.size(), value.find(')') - OPENING.size());
}

Pose placementOf(const Node& node) {
    const Point at = pairOf(node, "at", {});
    const Point scale = pairOf(node, "scale", {1, 1});
    const Point skew = pairOf(node, "skew", {});
    // The two multiply, so 0.5 and 0.5 give 0.25.
    const double alpha = numberOf(node, "alpha", 1) * numberOf(node, "opacity", 1);
    const Pose pose{at.x, at.y, scale.x, scale.y, numberOf(node, "rotate", 0), skew.x, skew.y, alpha};
    // The transform acts on top of the node's own placement. Alpha is handed over separately, as a
    // matrix cannot carry it.
    return node.has("transform") ? Pose::fromMatrix(transformOf(node) * pose.matrix(), alpha) : pose;
}

Rect takeBox(Node& node) {
    std::vector<double> n;
    for (const auto word : wordsOf(node.get("box"))) n.push_back(numberFrom(node, word));
    // Without a corner the box is centred on the origin: "40 20" becomes -20, -10, 40, 20.
    if (n.size() == 2) return {-n[0] / 2, -n[1] / 2, n[0], n[1]};
    if (n.size() != 4) node.fail(fmt::format("<{}> needs box=\"x y w h\" or box=\"w h\"", node.tag));
    // The corner moves into the position: box="5 6 40 20" with at="10 10" leaves at="15 16" and a
    // box from 0, 0. A second call would add the corner again, so take the box once.
    const Point corner = pairOf(node, "at", {}) + Point{n[0], n[1]};
    node.set("at", fmt::format("{} {}", corner.x, corner.y));
    return {0, 0, n[2], n[3]};
}

} // namespace clips
