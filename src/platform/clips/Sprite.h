// A display object with children, which it owns and draws first to last over its own figures.
#pragma once

#include "platform/clips/DisplayObject.h"
#include "platform/clips/Graphics.h"

namespace clips {

class MovieClip;
class TextField;

class Sprite : public DisplayObject {
public:
    Sprite();

    std::string className() const override { return "Sprite"; }
    Graphics& graphics() { return _graphics; }

    // Adding takes the child from its former parent. A bad index, or an ancestor as a child, throws.
    void addChild(const Ref<DisplayObject>& child);
    void addChildAt(const Ref<DisplayObject>& child, int index);
    // Does nothing for an object that is not a child.
    void removeChild(const Ref<DisplayObject>& child);
    void removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const Ref<DisplayObject>& child, int index);

    int numChildren() const { return static_cast<int>(_children.size()); }
    // Copy it before a loop that adds or removes.
    const std::vector<Ref<DisplayObject>>& children() const { return _children; }
    Ref<DisplayObject> getChildAt(int index) const;
    // The first child of that name, or empty.
    Ref<DisplayObject> getChildByName(std::string_view name) const;
    // -1 for an object that is not a child.
    int getChildIndex(const Ref<DisplayObject>& child) const;
    // Whether the object is this one or lies anywhere below it.
    bool contains(const Ref<DisplayObject>& object) const;

    // The part at a dotted path such as "inst_next.inst_text1"; empty when it is missing or of another kind.
    Ref<DisplayObject> find(std::string_view path) const;
    Ref<MovieClip> findClip(std::string_view path) const;
    Ref<TextField> findField(std::string_view path) const;
    // The same for a part that must be there: they throw a ClipError that names the clip and the path.
    Ref<DisplayObject> part(std::string_view path) const;
    Ref<MovieClip> clip(std::string_view path) const;
    Ref<TextField> field(std::string_view path) const;

    // While off, a tap on anything below has the sprite itself as its target.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool enabled) { _mouseChildren = enabled; }

    Rect boundsUnder(const Matrix& matrix) const override;

protected:
    Rect contentBounds() const override { return _graphics.bounds(); }
    void paintContent(Canvas& canvas) const override;
    bool contentCovers(Point local) const override { return _graphics.covers(local); }

    // The topmost object at a point that takes taps: this one, one below it, or none.
    Ref<DisplayObject> pick(Point local);

private:
    bool covers(Point local) const override;

    std::vector<Ref<DisplayObject>> _children;
    Graphics _graphics;
    bool _mouseChildren = true;
};

} // namespace clips
