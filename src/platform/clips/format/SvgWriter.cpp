/*
 * Writes expanded nodes as SVG text, once as the picture and once as a silhouette for measuring. A
 * writer walks the tree with writeElement and openTag, which append to _out. Each definition
 * referred to on the way is listed by reference, and write puts the listed ones into <defs> at the
 * end, so those that nothing written refers to are left out.
 */
#include "platform/clips/format/SvgWriter.h"

#include "base/Text.h"
#include "platform/clips/format/Attributes.h"
#include "platform/clips/format/Catalogue.h"
#include "platform/clips/render/Drawing.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <unordered_set>

namespace clips {
namespace {

using Names = std::unordered_set<std::string_view>;

const Names FIGURES = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
const Names OTHER_TAGS = {"g", "use", "svg", "text", "tspan", "stop"};
const Names COLOR_ATTRIBUTES = {"fill", "stroke", "color", "stop-color", "flood-color"};

// How many standard deviations of a blur can be seen.
constexpr double BLUR_REACH = 3;

// The ampersand goes first; otherwise those of the new entities would be escaped again.
std::string escaped(const std::string& text) {
    if (text.find_first_of("&<\"") == text.npos) return text;
    return Text::replaceAll(Text::replaceAll(Text::replaceAll(text, "&", "&amp;"), "<", "&lt;"), "\"", "&quot;");
}

// librsvg gives each element with `opacity` a scratch surface; a figure with one paint can do without.
bool canFadeItsPaint(const Node& node) {
    // With both a fill and a stroke, fading each paint would let the fill show through the stroke
    // where they overlap. An opacity of its own on either paint would clash with the attributes
    // that addPlacement writes.
    return FIGURES.contains(node.tag) && (!node.has("stroke") || node.get("fill") == "none") &&
           !node.has("fill-opacity") && !node.has("stroke-opacity");
}

// A silhouette is for measuring: all of it is solid, even what is invisible, and a blur is a wide stroke.
enum class Purpose { Picture, Silhouette };

// Good for a single write, since the output and the list of definitions are not reset.
class SvgWriter {
public:
    explicit SvgWriter(Purpose purpose)
        : _silhouette(purpose == Purpose::Silhouette) {}

    std::string write(const std::vector<Node>& wrappers, const std::vector<const Node*>& elements) {
        // The first wrapper is the outermost, and the elements share the last one.
        for (const Node& wrapper : wrappers) openTag(wrapper, "g");
        for (const Node* element : elements) writeElement(*element);
        for (size_t count = wrappers.size(); count > 0; --count) _out += "</g>";

        // The list is walked by index because reference can append to it and move its storage. A
        // definition is listed once, so definitions that refer to one another still come to an
        // end.
        _out += "<defs>";
        // Writing one definition may list more.
        for (size_t next = 0; next < _needed.size(); ++next) writeElement(_needed[next]->node(), _needed[next]);
        return _out + "</defs>";
    }

private:
    void writeElement(const Node& node, const Definition* definition = nullptr) {
        if (node.tag.empty()) {
            _out += escaped(node.text);
            return;
        }
        // A definition met within the tree is skipped here; it is written from the list, if
        // something refers to it.
        if (isDefinition(node) && !definition) return;
        const bool known = FIGURES.contains(node.tag) || OTHER_TAGS.contains(node.tag) || isDefinition(node);
        if (!known && !node.tag.starts_with("fe"))
            node.fail(fmt::format("<{}> is not an element that can be drawn here", node.tag));

        // A symbol cuts off what lies outside it by default, so openTag makes its overflow visible
        // unless the node says otherwise.
        const std::string tag = node.tag == "clip" ? "symbol" : node.tag;
        openTag(node, tag, definition);
        for (const Node& child : node.children) writeElement(child);
        _out += "</" + tag + ">";
    }

    void openTag(const Node& node, const std::string& tag, const Definition* definition = nullptr) {
        _out += "<" + tag;
        if (definition) add("id", "d" + std::to_string(definition->serial));
        if (tag == "symbol" && !node.has("overflow")) add("overflow", "visible");
        bool placed = false;
        for (const Node::Attribute& attribute : node.attributes) {
            // Attributes of filter steps are written as they stand, whatever roleOf would make of
            // their names.
            const AttributeRole role = node.tag.starts_with("fe") ? AttributeRole::Drawing : roleOf(attribute);
            if (role == AttributeRole::Drawing && attribute.name != "id") addDrawingAttribute(node, attribute);
            placed |= role == AttributeRole::Placement;
        }
        // Placement attributes are merged into one transform, written once after the others.
        if (placed) addPlacement(node);
        _out += ">";
    }

    void addDrawingAttribute(const Node& node, const Node::Attribute& attribute) {
        const auto& [name, value] = attribute;
        const auto id = urlTarget(value);
        if (name == "href") {
            add(name, reference(Catalogue::instance().targetOf(node)));
        } else if (_silhouette && (name == "fill" || (name == "stroke" && value != "none"))) {
            // A fill of "none" turns black too, so the inside of an outline counts as solid. A
            // stroke of "none" is passed on, as painting it would widen the shape.
            add(name, "#000");
        } else if (_silhouette && name == "filter" && id) {
            addBlurMargin(Catalogue::instance().resolve(*id, node).node());
        } else if (_silhouette && (name == "mask" || name.ends_with("-opacity"))) {
            return;
        } else if (id) {
            add(name, "url(" + reference(Catalogue::instance().resolve(*id, node)) + ")");
        } else {
            add(name, COLOR_ATTRIBUTES.contains(name) ? resolvedPaint(node, value) : value);
        }
    }

    void addBlurMargin(const Node& filter) {
        double deviation = 0;
        for (const Node& step : filter.children) deviation = std::max(deviation, pairOf(step, "stdDeviation", {}).x);
        // Half of a stroke lies outside the edge, hence the factor 2: a deviation of 4 gives a
        // width of 24, which reaches out by 12. It is written as a style because that overrides a
        // stroke attribute on the same element.
        if (deviation > 0) add("style", fmt::format("stroke:#000;stroke-width:{}", 2 * BLUR_REACH * deviation));
    }

    void addPlacement(const Node& node) {
        const Pose pose = placementOf(node);
        if (const Matrix m = pose.matrix(); m != Matrix()) {
            add("transform", fmt::format("matrix({} {} {} {} {} {})", m.a, m.b, m.c, m.d, m.tx, m.ty));
        }
        // The silhouette ignores alpha, so a fully faded part is still measured.
        if (pose.alpha == 1 || _silhouette) return;
        const std::string alpha = fmt::to_string(pose.alpha);
        if (!canFadeItsPaint(node)) return add("opacity", alpha);
        add("fill-opacity", alpha);
        add("stroke-opacity", alpha);
    }

    void add(const std::string& name, const std::string& value) { _out += " " + name + "=\"" + escaped(value) + "\""; }

    // Ids are made unique, since the definitions come from many files.
    std::string reference(Definition& definition) {
        // The first mention lists the definition; later ones just repeat its id.
        if (_listed.insert(definition.serial).second) _needed.push_back(&definition);
        return "#d" + std::to_string(definition.serial);
    }

    bool _silhouette;
    std::string _out;
    // Borrowed from the catalogue, in the order in which they were first referred to.
    std::vector<Definition*> _needed;
    std::set<size_t> _listed;
};

} // namespace

// There must be at least one element, since the first gives the drawing its place for messages.
std::shared_ptr<const Drawing> makeDrawing(const std::vector<Node>& wrappers,
                                           const std::vector<const Node*>& elements) {
    return std::make_shared<Drawing>(SvgWriter(Purpose::Picture).write(wrappers, elements),
                                     SvgWriter(Purpose::Silhouette).write(wrappers, elements),
                                     elements.front()->place.describe());
}

} // namespace clips
