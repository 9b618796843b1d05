/*
 * Turns an element as written into a finished Node tree, with formulas substituted, conditions
 * decided, repeats unrolled and uses of pieces replaced by groups. Control starts in expand and
 * then goes back and forth between expandElement and expandChildren, while asGroup enters
 * expandChildren again with the piece's own element, file and variables. The Template handed down
 * carries the variables in force. Reach carries the depth in pieces and a pointer to one counter,
 * which the whole expansion shares.
 */
#include "platform/clips/format/Expansion.h"

#include "base/Numbers.h"
#include "platform/clips/format/Attributes.h"
#include "platform/clips/format/Catalogue.h"

#include <fmt/format.h>

namespace clips {
namespace {

constexpr int MAX_ROUNDS = 10'000;
constexpr int MAX_PIECE_DEPTH = 20;
// Elements, texts and rounds of a repeat in one expansion: art that nests repeats or uses a piece many times within
// itself grows with the power of its depth.
constexpr size_t MAX_MADE = 50'000;

// How deep an expansion is in pieces, and how much it has made so far.
struct Reach {
    int depth = 0;
    size_t* made = nullptr;

    // The copy points to the same counter, so the depth falls back when a piece is done while the
    // total keeps growing.
    Reach deeper() const { return {depth + 1, made}; }
    void count(const Template& context, pugi::xml_node element) const {
        if (++*made > MAX_MADE)
            SourcePlace{context.file, element.offset_debug()}.fail(
                fmt::format("the art makes more than {} elements here", MAX_MADE));
    }
};

void expandChildren(const Template& source, pugi::xml_node parent, Node& into, Reach reach);

// Conditions are left out because isDropped has already decided them. A value that comes out empty
// is left out as well, which keeps the rule that no attribute of a Node is empty.
Node withAttributes(const Template& context, pugi::xml_node element) {
    Node node{element.name(), {context.file, element.offset_debug()}};
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::string_view name = attribute.name();
        if (name == "if" || name == "unless") continue;
        std::string value = substituted(attribute.value(), context.scope, node.place);
        if (!value.empty())
            node.attributes.push_back({name == "xlink:href" ? "href" : attribute.name(), std::move(value)});
    }
    return node;
}

// What the use gives, then the piece's defaults, each of which may build on those before it.
Scope parametersOf(const Template& piece, const Node& use, const Rect& box) {
    Scope scope{{"w", numberToText(box.width)}, {"h", numberToText(box.height)}, {"text", use.content()}};
    for (const Node::Attribute& given : use.attributes) {
        // Attributes of another role, such as placement, stay on the group and are no parameters.
        if (given.name == "box" || given.name == "id" || roleOf(given) != AttributeRole::Drawing) continue;
        if (!piece.element.attribute(given.name.c_str()))
            use.fail(fmt::format("<{}> has no attribute \"{}\"", use.tag, given.name));
        scope[given.name] = given.value;
    }
    // Defaults are worked out in the order written, against the scope filled so far. In a box 100
    // wide, a default of "{w/2}" becomes 50, and a later default can use that result.
    for (const pugi::xml_attribute parameter : piece.element.attributes()) {
        if (!scope.contains(parameter.name()))
            scope[parameter.name()] = substituted(parameter.value(), scope, piece.place());
    }
    return scope;
}

// The use of a piece becomes a group: the piece's drawing, then the use's own children.
Node asGroup(const Template& piece, Node use, Reach reach) {
    // The outermost use has depth 0, so this fails at depth 21.
    if (reach.depth > MAX_PIECE_DEPTH) use.fail(fmt::format("<{}> contains itself", use.tag));
    // This must come before takeBox, which then finds the piece's default box on a use that gives
    // none.
    if (!use.has("box") && piece.element.attribute("box")) use.set("box", piece.element.attribute("box").value());
    const Rect box = takeBox(use);
    Node body{"g", use.place, {{"at", fmt::format("{} {}", box.x, box.y)}}};
    // The body sees the piece's parameters, not the variables around the use. The use's own
    // children were expanded earlier, under the caller's variables.
    expandChildren({piece.element, piece.file, parametersOf(piece, use, box)}, piece.element, body, reach.deeper());

    use.tag = "g";
    std::erase_if(use.attributes, [](const Node::Attribute& each) { return roleOf(each) == AttributeRole::Drawing; });
    // The text has already reached the piece as its "text" parameter. Left here, it would be
    // written a second time; removed before parametersOf, it would be lost.
    std::erase_if(use.children, [](const Node& child) { return child.tag.empty(); });
    use.children.insert(use.children.begin(), std::move(body));
    return use;
}

// Attributes and children are expanded before the piece is looked up, because asGroup needs their
// finished values and text.
Node expandElement(const Template& context, pugi::xml_node element, Reach reach) {
    reach.count(context, element);
    Node node = withAttributes(context, element);
    expandChildren(context, element, node, reach);
    const Template* piece = Catalogue::instance().findPiece(node.tag);
    return piece ? asGroup(*piece, std::move(node), reach) : node;
}

// With if="{i%2}", round 1 yields 1 and stays, while round 2 yields 0 and is dropped. An empty
// result counts as 0, and a condition that is not written drops nothing.
bool isDropped(const Template& context, pugi::xml_node element) {
    const auto holds = [&](const char* attribute) {
        const std::string condition = context.at(element).value(attribute);
        return !condition.empty() && condition != "0";
    };
    return (element.attribute("if") && !holds("if")) || (element.attribute("unless") && holds("unless"));
}

void expandChildren(const Template& context, pugi::xml_node parent, Node& into, Reach reach) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        const std::string_view tag = child.name();
        if (tag.empty()) {
            reach.count(context, child);
            into.children.push_back(
                {.place = into.place, .text = substituted(child.value(), context.scope, into.place)});
        } else if (tag == "piece" || tag == "palette" || isDropped(context, child)) {
            continue;
        } else if (tag == "repeat") {
            // The rounds add their children straight to the parent, so the repeat leaves no node
            // of its own. Rounds are counted too, so that nested repeats with nothing inside still
            // reach the limit.
            for (const Template& round : roundsOf(context.at(child))) {
                reach.count(context, child);
                expandChildren(round, child, into, reach);
            }
        } else {
            into.children.push_back(expandElement(context, child, reach));
        }
    }
}

} // namespace

std::string Template::value(const char* attribute) const {
    return substituted(element.attribute(attribute).value(), scope, place());
}

Node expand(const Template& source) {
    size_t made = 0;
    return expandElement(source, source.element, {.made = &made});
}

std::vector<Template> roundsOf(const Template& repeat) {
    const Node node = withAttributes(repeat, repeat.element);
    const auto words = wordsOf(node.get("each"));
    // The fallback of -1 makes a repeat with neither attribute fail below.
    const double count = node.has("each") ? static_cast<double>(words.size()) : numberOf(node, "count", -1);
    if (count < 0 || count > MAX_ROUNDS) node.fail("<repeat> needs \"each\" or a sensible \"count\"");
    const std::string variable(node.has("var") ? node.get("var") : "i");

    std::vector<Template> rounds;
    for (int number = 1; number <= count; ++number) {
        Scope& scope = rounds.emplace_back(repeat).scope;
        // The number is stored first, so that a variable that is itself called "i" ends up with
        // the word. For each="a b" with var="name", round 2 has i = 2 and name = b; without var, i
        // is b.
        if (!words.empty()) scope["i"] = std::to_string(number);
        scope[variable] = words.empty() ? std::to_string(number) : std::string(words[number - 1]);
    }
    return rounds;
}

} // namespace clips
