/*
 * Compiles the expanded elements of a clip into a Timeline. timelineOf keeps one timeline per
 * definition. A Compiler builds a single timeline: its constructor reads the labels, addChildren
 * walks the elements, and finish sets the length and checks the masks. Neighbouring plain drawing
 * is merged into shapes, while parts become layers with makers that are called later. Unnamed
 * groups that need no object pass their tracks, frames and paint down in a Carrier. Parts with a
 * timeline of their own go through a nested Compiler or back to timelineOf.
 */
#include "platform/clips/format/Compiler.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/clips/Shape.h"
#include "platform/clips/format/Attributes.h"
#include "platform/clips/format/Catalogue.h"
#include "platform/clips/format/Effects.h"
#include "platform/clips/format/FieldReader.h"
#include "platform/clips/format/SvgWriter.h"
#include "platform/clips/format/Timeline.h"

#include <algorithm>
#include <fmt/format.h>

namespace clips {
namespace {

using Maker = std::function<Ref<DisplayObject>()>;
// Groups without children, outermost first, that hand their paint down to drawings.
using Wrappers = std::vector<Node>;

constexpr const char* AREA_CLASS = "link_boundingRect";

// Marks a definition while it is being looked through.
class OpenDefinition {
public:
    explicit OpenDefinition(Definition& definition)
        : _definition(definition) {
        // Throws before the flag is set, so the destructor does not run and the mark of the outer
        // holder stays. That holder clears it even when compiling fails.
        if (definition.open) definition.node().fail(fmt::format("\"{}\" contains itself", definition.id));
        definition.open = true;
    }
    ~OpenDefinition() { _definition.open = false; }

private:
    Definition& _definition;
};

bool hasRole(const Node& node, AttributeRole role) {
    return std::ranges::any_of(node.attributes, [role](const Node::Attribute& each) { return roleOf(each) == role; });
}

bool isPlain(const Node& node);

bool hasPlainChildren(const Node& node) {
    return std::ranges::all_of(node.children, [](const Node& child) { return isDefinition(child) || isPlain(child); });
}

bool isPlain(Definition& definition) {
    if (!definition.plain) {
        // A loop of uses ends here. isPlain stops at the first thing that is not plain, though, so
        // a loop behind a field gets through and is caught while compiling.
        const OpenDefinition open(definition);
        definition.plain = isPlain(definition.node());
    }
    return *definition.plain;
}

// Whether it is nothing but drawing, the same on every frame.
bool isPlain(const Node& node) {
    if (node.tag == "field" || node.tag == "area" || node.tag == "data" || node.tag == "motion") return false;
    if (hasRole(node, AttributeRole::Part) || hasRole(node, AttributeRole::Timing)) return false;
    return node.tag == "use" ? isPlain(Catalogue::instance().targetOf(node)) : hasPlainChildren(node);
}

std::vector<Node::Attribute> drawingAttributesOf(const Node& node) {
    auto attributes = node.attributes;
    std::erase_if(attributes, [](const Node::Attribute& each) { return roleOf(each) != AttributeRole::Drawing; });
    return attributes;
}

// The wrappers for what lies inside a group, a symbol or a use.
Wrappers extended(Wrappers wrappers, const Node& node, bool plainInside) {
    Node wrapper{"g", node.place, drawingAttributesOf(node)};
    for (const char* own : {"id", "href", "overflow"}) wrapper.set(own, "");
    // Wrappers go round separate drawings, never round the display objects between them, so a clip
    // or filter over the whole group could not be kept.
    if (!plainInside && (wrapper.has("clip-path") || wrapper.has("filter") || wrapper.has("mask"))) {
        node.fail("only plain drawing can be clipped or filtered by url(); give parts mask=\"NAME\"");
    }
    if (!wrapper.attributes.empty()) wrappers.push_back(std::move(wrapper));
    return wrappers;
}

Maker shapeMaker(const Wrappers& wrappers, const std::vector<const Node*>& elements) {
    // The drawing is made now and not in the lambda, because the pointers may lead to a node that
    // is gone when the maker runs, such as the local one in addFigure.
    return [drawing = makeDrawing(wrappers, elements)] { return make<Shape>(drawing); };
}

class Compiler {
public:
    // `source` is a clip, a symbol or a group; its placement is for whoever places it.
    static std::shared_ptr<Timeline> compile(const Node& source, const Wrappers& inherited) {
        Compiler compiler(source);
        compiler.addChildren(source, {.wrappers = extended(inherited, source, hasPlainChildren(source))});
        return compiler.finish();
    }

private:
    // What the unnamed groups around an element do to it.
    struct Carrier {
        std::vector<Track> tracks;
        FrameSet frames;
        Wrappers wrappers;
    };

    explicit Compiler(const Node& source)
        : _source(source) {
        int frame = 0;
        for (const auto word : wordsOf(source.get("labels"))) {
            const auto halves = Text::split(word, ":");
            // Without a number, a label takes the frame after the label before it: "in out:10 end"
            // gives 1, 10 and 11.
            frame = halves.size() > 1 ? frameOf(source, halves[1]) : frame + 1;
            _timeline->labels.push_back({halves[0], frame});
            _lastMentioned = std::max(_lastMentioned, frame);
        }
        // endOf searches the labels by frame and needs them sorted. Stops and children are read
        // later, so they can name labels.
        std::ranges::stable_sort(_timeline->labels, {}, &FrameLabel::frame);
        for (const auto word : wordsOf(source.get("stop"))) _timeline->stops.insert(frameOf(source, word));
        _timeline->framesPerSecond = numberOf(source, "fps", _timeline->framesPerSecond);
    }

    std::shared_ptr<Timeline> finish() {
        // "frames" wins even over a later frame that was mentioned. Otherwise the clip ends at the
        // highest frame named by a label, stop, key or "on", and has one frame when there is none.
        _timeline->frameCount = _source.has("frames") ? frameOf(_source, _source.get("frames")) : _lastMentioned;
        for (const auto& [name, place] : _masks) {
            if (!_partNames.contains(name)) place.fail(fmt::format("there is no sibling \"{}\" to be the mask", name));
        }
        return _timeline;
    }

    void addChildren(const Node& parent, const Carrier& carrier) {
        std::vector<const Node*> run;
        const auto endRun = [&] {
            if (!run.empty())
                addLayer({"g", parent.place}, carrier, shapeMaker(carrier.wrappers, std::exchange(run, {})));
        };
        for (const Node& child : parent.children) {
            if (child.tag.empty() || isDefinition(child)) continue;
            if (child.tag == "data") {
                addData(child, carrier);
            } else if (child.tag == "motion") {
                addMotion(child);
            } else if (isPlain(child)) {
                run.push_back(&child);
            } else {
                // The run is closed first to keep the stacking order. Two paths, a field and a
                // path become three layers: a shape of two, the field and a shape of one.
                endRun();
                add(child, carrier);
            }
        }
        endRun();
    }

    void add(const Node& node, const Carrier& carrier) {
        if (node.tag == "field") return addField(node, carrier);
        if (node.tag == "area") return addArea(node, carrier);
        if (node.tag == "use") return addUse(node, carrier);
        if (node.tag != "g") return addFigure(node, carrier);
        // A group that needs an object gets a timeline with frames of its own, while its "on" is
        // still read against this one.
        if (hasRole(node, AttributeRole::Part)) return addClip(node, carrier, compile(node, carrier.wrappers));

        // Any other group dissolves into this timeline. In a group with "on" 3-8, a part with "on"
        // 5-12 shows on frames 5 to 8.
        Carrier inner{carrier.tracks, carrier.frames.intersection(framesOf(node)),
                      extended(carrier.wrappers, node, hasPlainChildren(node))};
        inner.tracks.push_back(trackOf(node));
        addChildren(node, inner);
    }

    void addField(const Node& written, const Carrier& carrier) {
        Node node = written;
        const Rect box = takeBox(node);
        const FieldDesign design = readField(node, box);
        addLayer(node, carrier, design.make, design.box.topLeft());
        if (!node.flag("bounds")) return;

        // Starts again from the node as written, since takeBox has already changed the copy.
        Node area = written;
        std::erase_if(area.attributes, [](const Node::Attribute& each) { return roleOf(each) == AttributeRole::Part; });
        area.set("name", fmt::format("{}_bounds", node.get("name")));
        addArea(area, carrier);
    }

    void addArea(Node node, const Carrier& carrier) {
        const Rect box = takeBox(node);
        // The area starts at 0, 0 and the corner becomes the offset: a box from -50, -25 to 50, 25
        // gives 100 by 50 at -50, -25.
        const Timeline area{.className = AREA_CLASS, .area = Rect{0, 0, box.width, box.height}};
        addClip(node, carrier, std::make_shared<Timeline>(area), box.topLeft());
    }

    void addUse(Node node, const Carrier& carrier) {
        Definition& target = Catalogue::instance().targetOf(node);
        if (!target.isClip() || target.node().has("viewBox")) return addFigure(node, carrier);
        const Point offset{numberOf(node, "x", 0), numberOf(node, "y", 0)};
        // Already in the offset. Left on the node, they could reach the wrapper and shift the
        // drawing twice.
        node.set("x", "");
        node.set("y", "");

        // Only an instance that is handed some paint needs a timeline of its own.
        const Wrappers wrappers = extended(carrier.wrappers, node, isPlain(target));
        if (wrappers.empty()) return addClip(node, carrier, timelineOf(target), offset);
        // timelineOf is not called on this path, so the target must be marked here. The result is
        // not kept in the definition, because its paint belongs to this use.
        const OpenDefinition open(target);
        const auto painted = compile(target.node(), wrappers);
        painted->className = target.id;
        addClip(node, carrier, painted, offset);
    }

    void addFigure(const Node& node, const Carrier& carrier) {
        // Drawing attributes and children alone: addLayer takes placement, timing and effects from
        // the full node, and they must not be drawn in as well.
        const Node figure{node.tag, node.place, drawingAttributesOf(node), node.children};
        const Maker makeShape = shapeMaker(carrier.wrappers, {&figure});
        if (!node.has("name")) return addLayer(node, carrier, makeShape);
        // A figure with a name is put in a timeline of one layer, so that the name belongs to a
        // MovieClip and not to a bare Shape.
        Compiler holder(figure);
        holder.addLayer({"g", node.place}, {}, makeShape);
        addClip(node, carrier, holder.finish());
    }

    void addClip(const Node& node, const Carrier& carrier, std::shared_ptr<const Timeline> timeline,
                 Point offset = {}) {
        if (node.has("class")) {
            // A copy, since this may be the timeline that the definition shares with other
            // instances.
            auto renamed = std::make_shared<Timeline>(*timeline);
            renamed->className = node.get("class");
            timeline = renamed;
        }
        // Without "frame" this is 0, and the clip is not stopped. An empty result means a label or
        // frame that the timeline does not know.
        const auto frame = node.has("frame") ? timeline->numberOf(node.get("frame")) : 0;
        if (!frame) node.fail(fmt::format("{} has no frame labelled \"{}\"", timeline->className, node.get("frame")));
        const auto makeClip = [timeline, stopAt = *frame] {
            auto clip = make<MovieClip>(timeline);
            if (stopAt > 0) clip->gotoAndStop(stopAt);
            return clip;
        };
        addLayer(node, carrier, makeClip, offset);
    }

    void addLayer(const Node& node, const Carrier& carrier, Maker makeContent, Point offset = {}) {
        const std::string name = node.has("name") ? std::string(node.get("name")) : newInstanceName();
        _partNames.insert(name);
        // Effects are read now, so that a bad value fails while compiling and not when a part is
        // made.
        const auto makePart = [makeContent, name, hidden = node.flag("hidden"), filters = filtersOf(node),
                               blendMode = blendModeOf(node)] {
            auto part = makeContent();
            part->setName(name);
            part->setVisible(!hidden);
            part->setFilters(filters);
            part->setBlendMode(blendMode);
            return part;
        };
        Layer layer{makePart, carrier.frames.intersection(framesOf(node)), carrier.tracks, offset, tintOf(node)};
        layer.tracks.push_back(trackOf(node));
        if (node.has("mask") && !urlTarget(node.get("mask"))) {
            layer.maskName = node.get("mask");
            _masks.emplace(layer.maskName, node.place);
        }
        _timeline->layers.push_back(std::move(layer));
    }

    void addData(const Node& node, const Carrier& carrier) {
        if (!node.has("name")) node.fail("<data> needs a name");
        // Without "on", data counts on frame 1 alone if the groups around it include that frame,
        // and otherwise on all their frames: frame 1 in a group on 1-9, but 5 to 9 in a group on
        // 5-9.
        const bool onFirstFrameOnly = !node.has("on") && carrier.frames.contains(1);
        const FrameSet frames = onFirstFrameOnly ? FrameSet(std::vector{FrameSet::Range{1, 1}})
                                                 : carrier.frames.intersection(framesOf(node));
        DataBlock block{std::string(node.get("name")), frames, Value::Object()};
        for (const auto& [key, text] : node.attributes) {
            const auto number = parseNumber(text);
            if (key != "name" && key != "on") block.values.set(key, number ? Value(*number) : Value(text));
        }
        _timeline->dataBlocks.push_back(std::move(block));
    }

    void addMotion(const Node& node) {
        if (!node.has("name")) node.fail("<motion> needs a name");
        // Uses numberOfFrame and not frameOf, so the keys of a motion do not lengthen the clip.
        const Track track(node, [&](std::string_view word) { return numberOfFrame(node, word); });
        const Pose start = track.poseAt(1);
        Motion& motion = _timeline->motions[std::string(node.get("name"))];
        for (int frame = 1; frame <= track.lastFrame(); ++frame) {
            Pose pose = track.poseAt(frame);
            // Position alone is made relative to frame 1: an x of 10 and later 25 becomes 0 and
            // 15.
            pose.x -= start.x;
            pose.y -= start.y;
            motion.push_back({pose, track.setsAlpha()});
        }
    }

    Track trackOf(const Node& node) {
        return Track(node, [&](std::string_view word) { return frameOf(node, word); });
    }

    FrameSet framesOf(const Node& node) {
        if (!node.has("on")) return FrameSet();
        std::vector<FrameSet::Range> ranges;
        for (const auto word : wordsOf(node.get("on"))) {
            // A label may itself hold a hyphen.
            const size_t dash = _timeline->numberOf(word) ? word.npos : word.find('-');
            // The first hyphen splits. "7-" has no end, and a word without a hyphen is its own
            // end, so a lone label covers its whole stretch. A label with a hyphen can end a range
            // but not begin one.
            const std::string_view last = dash == word.npos ? word : word.substr(dash + 1);
            ranges.push_back(
                {frameOf(node, word.substr(0, dash)), last.empty() ? FrameSet::NO_END : endOf(node, last)});
        }
        return FrameSet(std::move(ranges));
    }

    // A label runs up to the next one.
    int endOf(const Node& node, std::string_view word) {
        const int frame = frameOf(node, word);
        if (!Frame(word).isLabel()) return frame;
        // The search goes past labels on the same frame. With "in" at 1 and "out" at 10 as the
        // last label, "in" ends at 9 and "out" has no end.
        const auto next = std::ranges::upper_bound(_timeline->labels, frame, {}, &FrameLabel::frame);
        return next == _timeline->labels.end() ? FrameSet::NO_END : next->frame - 1;
    }

    // Also makes the clip at least that long.
    int frameOf(const Node& node, std::string_view word) {
        const int frame = numberOfFrame(node, word);
        _lastMentioned = std::max(_lastMentioned, frame);
        return frame;
    }

    int numberOfFrame(const Node& node, std::string_view word) const {
        const auto frame = _timeline->numberOf(word);
        if (!frame || *frame < 1) node.fail(fmt::format("\"{}\" is not a frame of this timeline", word));
        return *frame;
    }

    const Node& _source;
    std::shared_ptr<Timeline> _timeline = std::make_shared<Timeline>();
    int _lastMentioned = 1;
    std::set<std::string> _partNames;
    // Where each mask name was first asked for, so that finish can point there if no part has it.
    std::map<std::string, SourcePlace> _masks;
};

} // namespace

std::shared_ptr<const Timeline> timelineOf(Definition& clip) {
    if (!clip.timeline) {
        // The timeline is stored last, so a clip that contains itself comes back here, finds none
        // and is stopped by the mark. After a failure the next call compiles again.
        const OpenDefinition open(clip);
        const auto timeline = Compiler::compile(clip.node(), {});
        timeline->className = clip.id;
        clip.timeline = timeline;
    }
    return clip.timeline;
}

} // namespace clips
