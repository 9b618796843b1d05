// An element that owns an ordered list of children, drawn from the first (bottom) to the last (top).
#pragma once

#include "glimmet/elements/GlimElement.h"

#include <optional>
#include <string_view>
#include <vector>

class GlimImage;
class GlimTexture;

// A bad index throws std::out_of_range, a stranger where a child is needed std::invalid_argument.
class GlimElementContainer : public GlimElement {
public:
    ~GlimElementContainer() override;

    int numChildren() const { return static_cast<int>(_children.size()); }
    // Copy the list before a loop that adds or removes children.
    const std::vector<Ref<GlimElement>>& children() const { return _children; }

    // Takes the child from its former parent; one of this container's own only moves. Returns the child:
    //     _icon = addChild(make<GlimImage>(texture));
    template <class T>
    Ref<T> addChild(Ref<T> child) {
        return addChildAt(std::move(child), numChildren());
    }
    template <class T>
    Ref<T> addChildAt(Ref<T> child, int index) {
        insertChild(child, index);
        return child;
    }
    Ref<GlimElement> addChild(GlimElement* child) { return addChild(Ref<GlimElement>(child)); }
    Ref<GlimElement> addChildAt(GlimElement* child, int index) { return addChildAt(Ref<GlimElement>(child), index); }

    // Adds a new image on top. Unlike other elements it takes no taps unless asked to.
    Ref<GlimImage> addImage(const Ref<GlimTexture>& texture, double x = 0, double y = 0, double scaleX = 1,
                            double scaleY = 1, double rotation = 0, bool smooth = true, bool interactive = false,
                            bool centered = false);

    // Does nothing for a stranger or an empty Ref.
    Ref<GlimElement> removeChild(Ref<GlimElement> child);
    virtual Ref<GlimElement> removeChildAt(int index);
    void removeChildren();

    Ref<GlimElement> getChildAt(int index) const;
    // -1 for a stranger.
    int getChildIndex(const Ref<GlimElement>& child) const;
    // An index beyond either end means that end.
    void setChildIndex(const Ref<GlimElement>& child, int index);
    void swapChildren(const Ref<GlimElement>& child1, const Ref<GlimElement>& child2);
    void swapChildrenAt(int index1, int index2);

    // The topmost child of that name; findChildByName searches the whole subtree. Empty when there is none.
    Ref<GlimElement> getChildByName(std::string_view name) const;
    Ref<GlimElement> findChildByName(std::string_view name) const;

    // Clips drawing, not taps. In virtual units from the viewport's left and top edges, whatever the transform.
    const std::optional<Rect>& scissorRect() const { return _scissorRect; }
    void setScissorRect(const std::optional<Rect>& rect) { _scissorRect = rect; }

    void setStage(GlimStage* stage) override;
    void render(const Matrix& modelView, double parentAlpha) override;
    bool usesAtlas(const GlimTextureAtlas& atlas) const override;

    // The deepest element hit, along the topmost path.
    Ref<GlimElement> hitTest(double localX, double localY) override;
    // The hit leaf dispatches the event first, then each container above it; no listener can stop that.
    Ref<GlimElement> handleMouseEvent(MouseEvent& event, double localX, double localY) override;
    Ref<GlimElement> handleMouseOutEvent(MouseEvent& event, double localX, double localY) override;
    Ref<GlimElement> handleMouseOverEvent(MouseEvent& event, double localX, double localY) override;

protected:
    // Every way of adding a child ends here, as every way of removing one ends in removeChildAt.
    virtual void insertChild(const Ref<GlimElement>& child, int index);

private:
    using MouseHandler = Ref<GlimElement> (GlimElement::*)(MouseEvent&, double, double);

    void forgetStage();
    void renderChildren(const Matrix& transform, double combinedAlpha);
    bool offerToChild(int index, MouseHandler handler, MouseEvent& event, Point point);
    bool offerToAllChildren(MouseHandler handler, MouseEvent& event, Point point);
    static void checkIndex(int index, int count);
    int indexOfOwnChild(const Ref<GlimElement>& child) const;

    std::vector<Ref<GlimElement>> _children;
    std::optional<Rect> _scissorRect;
};
