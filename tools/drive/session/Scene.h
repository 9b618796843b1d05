// What is on the screen: the GPU stage and the overlay above it, as one list that can be searched.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace drive {

class Session;

struct Element {
    Ref<RefCounted> object;
    // Either may be empty.
    std::string name;
    std::string text;
    // In stage pixels, around the element and all that shows below it.
    Rect box;
    // The index of the parent in the list; none for the two roots.
    std::optional<size_t> parent;
};

// A snapshot of the elements that are visible, not wholly transparent, and at least partly on the stage.
class Scene {
public:
    Scene();

    // In drawing order, parents first.
    const std::vector<Element>& elements() const { return _elements; }

    // The topmost element whose name or text matches, or null. Letter case does not count, "*" stands for any
    // characters, and "dialog>ok" is an "ok" anywhere below a "dialog".
    const Element* find(const std::string& pattern) const;
    // A point at which a tap reaches the element, something in it, or the control whose caption it is. Nothing while
    // it is covered or takes no taps.
    std::optional<Point> tapPoint(const Element& element) const;
    // Whether a tap at the point lands on the element's own layer, so that nothing above that layer, such as a
    // dialog, takes it.
    bool reachesLayerOf(Point point, const Element& element) const;
    // An indented line for each element that has a name or a text.
    std::string describe() const;

private:
    template <class Node>
    Rect collect(Node& node, const Matrix& outer, std::optional<size_t> parent, Rect window);
    const Element* parentOf(const Element& element) const;
    bool isWithin(const Element* element, const Element* ancestor) const;
    const Element* layerOf(const Element* element) const;
    const Element* hitAt(Point position) const;

    std::vector<Element> _elements;
};

// False when there is no element, or no tap would reach it.
bool tap(Session& session, const Scene& scene, const Element* element);

} // namespace drive
