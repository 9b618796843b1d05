// Walks both trees.
#include "drive/session/Scene.h"

#include "base/Text.h"
#include "drive/session/Session.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/elements/GlimTarget.h"
#include "platform/App.h"
#include "platform/Locale.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include <algorithm>
#include <ranges>

namespace drive {

namespace {

// Tested against each node's own alpha, not the product with its parents'. A parent below it still
// hides its whole branch, since collect goes no further there.
constexpr double INVISIBLE_ALPHA = 0.01;
// Where a tap is tried, as fractions of a box's sides.
constexpr double TAP_FRACTIONS[] = {0.5, 0.3, 0.7, 0.1, 0.9};

// The two kinds of node, read alike.

std::span<const Ref<GlimElement>> childrenOf(GlimElement& node) {
    const auto* container = dynamic_cast<GlimElementContainer*>(&node);
    // A node that is no container gives an empty span, which ends the recursion in collect.
    return container ? std::span(container->children()) : std::span<const Ref<GlimElement>>();
}

std::span<const Ref<clips::DisplayObject>> childrenOf(clips::DisplayObject& node) {
    const auto* sprite = dynamic_cast<clips::Sprite*>(&node);
    return sprite ? std::span(sprite->children()) : std::span<const Ref<clips::DisplayObject>>();
}

Matrix matrixOf(GlimElement& node) {
    return node.getLocalTransform();
}

Matrix matrixOf(clips::DisplayObject& node) {
    return node.matrix();
}

// The node's own picture in stage pixels, without its children, whose boxes collect adds.
Rect ownBox(GlimElement& node, const Matrix& toStage) {
    // A picture trimmed of its empty edges, or drawn around a point, does not begin at its origin.
    if (auto* image = dynamic_cast<GlimImage*>(&node)) return toStage.transformBounds(image->getBounds(image));
    // A movie with no current texture falls through to its picture size.
    if (const auto* movie = dynamic_cast<GlimMovie*>(&node); movie && movie->currentTexture()) {
        return movie->currentTexture()->getBounds(toStage);
    }
    Point size = node.pictureSize();
    // Rectangles and targets carry their own sizes, which replace the picture size. A 40 by 20
    // rectangle under a scale of 2 covers 80 by 40 pixels.
    if (const auto* rect = dynamic_cast<GlimRect*>(&node)) size = {1.0 * rect->width(), 1.0 * rect->height()};
    if (const auto* target = dynamic_cast<GlimTarget*>(&node)) size = {target->Width, target->Height};
    return toStage.transformBounds({0, 0, size.x, size.y});
}

Rect ownBox(clips::DisplayObject& node, const Matrix& toStage) {
    auto* sprite = dynamic_cast<clips::Sprite*>(&node);
    // A sprite answers only for what is drawn in its own graphics; its children bring their boxes
    // through collect.
    return sprite ? toStage.transformBounds(sprite->graphics().bounds()) : node.boundsUnder(toStage);
}

// The part of the stage in which the node's children can show.
Rect narrowed(GlimElement& node, const Rect& window) {
    const auto* container = dynamic_cast<GlimElementContainer*>(&node);
    const std::optional<Rect> scissor = container ? container->scissorRect() : std::nullopt;
    if (!scissor) return window;
    // The scissor is scaled by the stage alone, not by the node's matrix. At a scale of 2, a
    // scissor at 10,0 of 100x50 becomes 20,0 of 200x100. The intersection means that a nested
    // scissor can only shrink the window.
    const double scale = GlimStage::current()->scaleY();
    return window.intersection(Matrix::scaling(scale, scale).transformBounds(*scissor));
}

Rect narrowed(clips::DisplayObject&, const Rect& window) {
    return window;
}

bool shows(GlimElement& node) {
    // A clear rectangle is a tap target.
    return node.visible() && (node.alpha() >= INVISIBLE_ALPHA || dynamic_cast<GlimRect*>(&node));
}

bool shows(clips::DisplayObject& node) {
    return node.visible() && node.alpha() >= INVISIBLE_ALPHA && !node.isMask();
}

std::string nameOf(GlimElement& node) {
    return node.name();
}

std::string nameOf(clips::DisplayObject& node) {
    // A name that starts with "instance" counts as no name. A movie clip called "instance12" is
    // listed under its class name, any other such object under none.
    if (!node.name().starts_with("instance")) return node.name();
    return dynamic_cast<clips::MovieClip*>(&node) ? node.className() : "";
}

std::string textOf(GlimElement& node) {
    return node.label();
}

std::string textOf(clips::DisplayObject& node) {
    const auto* field = dynamic_cast<clips::TextField*>(&node);
    return field ? field->text() : "";
}

std::string onOneLine(std::string text) {
    // Each break becomes a space of its own, so "Play\r\nnow" has two spaces in the middle:
    // "play*now" finds it, "play now" does not.
    std::ranges::replace_if(
        text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return Text::trimmed(text);
}

// The pattern must be in lower case already, as only the element's side is lowered here. fnmatch
// compares whole strings, so "ok" does not match "book", and an empty name or text matches
// nothing, not even "*".
bool matches(const Element& element, const std::string& lowerPattern) {
    const auto fits = [&](const std::string& text) {
        return !text.empty() && fnmatch(lowerPattern.c_str(), platform::Locale::toLower(text).c_str(), 0) == 0;
    };
    return fits(element.name) || fits(element.text);
}

} // namespace

Scene::Scene() {
    const Rect stage{0, 0, 1.0 * platform::stageWidth(), 1.0 * platform::stageHeight()};
    // The GPU stage goes in first and the overlay second, because the list's order is the drawing
    // order that find and tapPoint rely on.
    if (const Ref<GlimStage> gpuStage = GlimStage::current()) collect<GlimElement>(*gpuStage, {}, {}, stage);
    collect<clips::DisplayObject>(clips::Stage::instance(), {}, {}, stage);
}

// Adds the node and then its branch to the list, and returns the box around all of it that shows,
// which the caller unites with its own.
template <class Node>
Rect Scene::collect(Node& node, const Matrix& outer, std::optional<size_t> parent, Rect window) {
    if (!shows(node)) return {};
    // An index and not a reference, since the children's push_back may move the list's storage.
    const size_t index = _elements.size();
    _elements.push_back({&node, nameOf(node), onOneLine(textOf(node)), {}, parent});

    const Matrix toStage = outer * matrixOf(node);
    window = narrowed(node, window);
    Rect box = ownBox(node, toStage).intersection(window);
    for (const auto& child : childrenOf(node)) box = box.united(collect(*child, toStage, index, window));
    // Known only after the children, though the entry had to come before theirs to keep parents
    // first.
    _elements[index].box = box;
    // Cuts the list back to its length before this node. The entries that stay keep their places,
    // so the parent indices stay right.
    if (box.isEmpty()) _elements.resize(index);
    return box;
}

const Element* Scene::parentOf(const Element& element) const {
    return element.parent ? &_elements[*element.parent] : nullptr;
}

bool Scene::isWithin(const Element* element, const Element* ancestor) const {
    while (element && element != ancestor) element = parentOf(*element);
    // An element counts as within itself; a null element is within nothing.
    return element != nullptr;
}

const Element* Scene::find(const std::string& pattern) const {
    const std::vector<std::string> path = Text::split(platform::Locale::toLower(pattern), ">");
    // Backwards, so the element drawn last wins, and a child wins over a parent that matches too.
    for (const Element& candidate : _elements | std::views::reverse) {
        auto wanted = path.rbegin();
        if (!matches(candidate, *wanted++)) continue;
        // For "dialog>ok" the candidate has matched "ok", and the climb now looks for "dialog",
        // passing over ancestors that do not match. Taking the nearest match leaves the most
        // ancestors for the names still wanted.
        for (const Element* above = parentOf(candidate); above && wanted != path.rend(); above = parentOf(*above)) {
            if (matches(*above, *wanted)) ++wanted;
        }
        if (wanted == path.rend()) return &candidate;
    }
    return nullptr;
}

// Null when the tap reaches nothing, or something unseen.
const Element* Scene::hitAt(Point position) const {
    // Finds the entry by the object's identity. The hit tests below ask the live stages, so an
    // object that came after the snapshot is not listed.
    const auto listed = [this](const RefCounted* object) {
        const auto found = std::ranges::find(_elements, object, [](const Element& each) { return each.object.get(); });
        return found == _elements.end() ? nullptr : &*found;
    };
    // The overlay lies on top and is asked first. When it is hit, the GPU stage is not asked, even
    // if the object is unlisted and the answer null.
    if (const Ref<clips::DisplayObject> hit = clips::Stage::instance().objectAt(position)) return listed(hit.get());
    const Ref<GlimStage> stage = GlimStage::current();
    if (!stage || !stage->interactive()) return nullptr;
    const Point local = stage->globalToLocal(position);
    // The qualified name calls the container's hitTest itself, not an override of it.
    const Ref<GlimElement> hit = stage->GlimElementContainer::hitTest(local.x, local.y);
    // An unseen hit area stands for the control that holds it.
    for (const GlimElement* node = hit.get(); node; node = node->parent()) {
        if (const Element* element = listed(node)) return element;
    }
    return nullptr;
}

std::optional<Point> Scene::tapPoint(const Element& element) const {
    // Tries up to 25 points, the centre first, then along the middle row before the other rows. In
    // a 200x100 box at the origin that is 100,50, then 60,50 and 140,50. An opening between these
    // points goes unnoticed.
    for (const double down : TAP_FRACTIONS) {
        for (const double across : TAP_FRACTIONS) {
            const Point point = element.box.topLeft() + Point{element.box.width * across, element.box.height * down};
            // Comparing addresses compares drawing order, as both point into the list; the element
            // must therefore be this scene's own entry, not a copy.
            const Element* hit = hitAt(point);
            // A caption lets taps through to what is drawn before it; whatever covers it is drawn after.
            if (hit && (isWithin(hit, &element) || (!element.text.empty() && hit < &element))) return point;
        }
    }
    return std::nullopt;
}

// The child of a root that holds the element.
const Element* Scene::layerOf(const Element* element) const {
    while (element && parentOf(*element) && parentOf(*parentOf(*element))) element = parentOf(*element);
    // With root, dialog, panel and button nested in that order, the button's layer is the dialog.
    // A root is its own layer.
    return element;
}

bool Scene::reachesLayerOf(Point point, const Element& element) const {
    const Element* hit = hitAt(point);
    return hit && layerOf(hit) == layerOf(&element);
}

std::string Scene::describe() const {
    const auto isListed = [](const Element& element) { return !element.name.empty() || !element.text.empty(); };
    std::string lines;
    for (const Element& element : _elements | std::views::filter(isListed)) {
        // Only listed ancestors indent, so a named button in an unnamed group in a named menu
        // stands one step in.
        for (const Element* above = parentOf(element); above; above = parentOf(*above)) {
            if (isListed(*above)) lines += "  ";
        }
        if (!element.name.empty()) lines += element.name + " ";
        if (!element.text.empty()) lines += fmt::format("\"{}\" ", element.text);
        const Rect& box = element.box;
        lines += fmt::format("at {:.0f},{:.0f} size {:.0f}x{:.0f}\n", box.x, box.y, box.width, box.height);
    }
    return lines;
}

bool tap(Session& session, const Scene& scene, const Element* element) {
    // The aim is settled before session.tap runs frames. After those the scene may be out of date,
    // so the next tap needs a new one.
    const std::optional<Point> aim = element ? scene.tapPoint(*element) : std::nullopt;
    if (aim) session.tap(*aim);
    return aim.has_value();
}

} // namespace drive
