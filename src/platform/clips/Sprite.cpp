/*
 * Holds an ordered list of children, back to front, and walks the tree they form for lookups,
 * bounds and hits. Adding, removing and reordering keep the list and the parent links in step and
 * invalidate the sprite. Children that join or leave the stage are announced after the change,
 * parents before their own children. Hit tests carry the point down into each child's space.
 */
#include "platform/clips/Sprite.h"

#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"

#include <algorithm>
#include <fmt/format.h>
#include <ranges>

namespace clips {
namespace {

void announceToTree(const Ref<DisplayObject>& object, const char* type) {
    object->dispatchEvent(type);
    if (const auto sprite = object.as<Sprite>()) {
        // Iterates over a copy, because a listener may add or remove children.
        for (const auto& child : std::vector(sprite->children())) announceToTree(child, type);
    }
}

// Turns an empty result into an error that names the owner and the path, so callers of the strict
// lookups need no null check.
template <class Part>
Ref<Part> required(Ref<Part> part, const Sprite& owner, std::string_view kind, std::string_view path) {
    if (!part) throw ClipError(fmt::format("{} has no {} \"{}\"", owner.className(), kind, path));
    return part;
}

void checkIndex(int index, int limit) {
    if (index < 0 || index >= limit) throw std::out_of_range(fmt::format("child index {} is out of range", index));
}

// Nothing when the child is not shown.
std::optional<Point> pointInChild(const DisplayObject& child, Point inParent) {
    const Matrix matrix = child.matrix();
    // A matrix with determinant 0, such as a scale of 0, has no inverse.
    if (!child.visible() || child.isMask() || matrix.determinant() == 0) return {};
    return matrix.inverted().transform(inParent);
}

} // namespace

Sprite::Sprite()
    : _graphics([this] { invalidate(); }) {}

void Sprite::addChild(const Ref<DisplayObject>& child) {
    addChildAt(child, numChildren());
}

void Sprite::addChildAt(const Ref<DisplayObject>& child, int index) {
    // One past the last child is allowed, which appends.
    checkIndex(index, numChildren() + 1);
    // The argument may be an element of the former parent's list.
    const Ref<DisplayObject> added = child;
    // A child already here only moves, without stage events. Appending it again asks for one index
    // too many, hence the limit.
    if (added->_parent == this) return setChildIndex(added, std::min(index, numChildren() - 1));
    // Such a loop would make walks up or down the tree endless.
    if (const auto sprite = added.as<Sprite>(); sprite && sprite->contains(this)) {
        throw std::invalid_argument("a display object cannot contain itself");
    }
    added->removeFromParent();
    // Leaving the former parent may run listeners that shorten this list, so the index is limited
    // again.
    _children.insert(_children.begin() + std::min(index, numChildren()), added);
    added->_parent = this;
    invalidate();
    if (stage()) announceToTree(added, ADDED_TO_STAGE);
}

void Sprite::removeChild(const Ref<DisplayObject>& child) {
    // Keeps the object alive after it is erased, even if the argument refers to the list's own
    // element.
    const Ref<DisplayObject> removed = child;
    if (!removed || removed->_parent != this) return;
    const bool wasOnStage = static_cast<bool>(stage());
    std::erase(_children, removed);
    removed->_parent.reset();
    invalidate();
    if (wasOnStage) announceToTree(removed, REMOVED_FROM_STAGE);
}

void Sprite::removeChildAt(int index) {
    removeChild(getChildAt(index));
}

void Sprite::removeChildren() {
    for (const auto& child : std::vector(_children)) removeChild(child);
}

void Sprite::setChildIndex(const Ref<DisplayObject>& child, int index) {
    checkIndex(index, numChildren());
    // An object that is not a child has index -1, which throws here before anything changes.
    const Ref<DisplayObject> moved = getChildAt(getChildIndex(child));
    std::erase(_children, moved);
    // The index counts without the moved child: taking A of A, B, C to 2 gives B, C, A.
    _children.insert(_children.begin() + index, moved);
    invalidate();
}

Ref<DisplayObject> Sprite::getChildAt(int index) const {
    checkIndex(index, numChildren());
    return _children[index];
}

Ref<DisplayObject> Sprite::getChildByName(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->name() == name) return child;
    }
    return {};
}

int Sprite::getChildIndex(const Ref<DisplayObject>& child) const {
    const auto found = std::find(_children.begin(), _children.end(), child);
    return found == _children.end() ? -1 : static_cast<int>(found - _children.begin());
}

// Climbs the parent links, so an object contains itself, and null is contained nowhere.
bool Sprite::contains(const Ref<DisplayObject>& object) const {
    for (const DisplayObject* step = object.get(); step; step = step->_parent.get()) {
        if (step == this) return true;
    }
    return false;
}

// Resolves one name per level: "panel.title" finds "panel" here, then "title" inside it. A step
// through something that is not a sprite gives null.
Ref<DisplayObject> Sprite::find(std::string_view path) const {
    const size_t dot = path.find('.');
    const auto child = getChildByName(path.substr(0, dot));
    if (dot == std::string_view::npos) return child;
    const auto sprite = child.as<Sprite>();
    return sprite ? sprite->find(path.substr(dot + 1)) : nullptr;
}

Ref<MovieClip> Sprite::findClip(std::string_view path) const {
    return find(path).as<MovieClip>();
}

Ref<TextField> Sprite::findField(std::string_view path) const {
    return find(path).as<TextField>();
}

Ref<DisplayObject> Sprite::part(std::string_view path) const {
    return required(find(path), *this, "part", path);
}

Ref<MovieClip> Sprite::clip(std::string_view path) const {
    return required(findClip(path), *this, "nested clip", path);
}

Ref<TextField> Sprite::field(std::string_view path) const {
    return required(findField(path), *this, "text field", path);
}

Rect Sprite::boundsUnder(const Matrix& matrix) const {
    Rect all = DisplayObject::boundsUnder(matrix);
    // Each child is measured through the combined matrix, not by transforming its finished box,
    // which would be looser under rotation.
    for (const auto& child : _children) all = all.united(child->boundsUnder(matrix * child->matrix()));
    return all;
}

void Sprite::paintContent(Canvas& canvas) const {
    _graphics.paint(canvas);
}

bool Sprite::covers(Point local) const {
    const auto childCovers = [local](const Ref<DisplayObject>& child) {
        const auto point = pointInChild(*child, local);
        return point && child->covers(*point);
    };
    // The mask limits the sprite's own figures and its children alike.
    return maskAdmits(local) && (contentCovers(local) || std::ranges::any_of(_children, childCovers));
}

Ref<DisplayObject> Sprite::pick(Point local) {
    // With its children closed to the mouse, the sprite answers for the whole subtree.
    if (!_mouseChildren) return mouseEnabled() && covers(local) ? this : nullptr;
    if (!maskAdmits(local)) return {};
    // The last child is in front, so it is asked first.
    for (const auto& child : _children | std::views::reverse) {
        const auto point = pointInChild(*child, local);
        if (!point) continue;
        if (const auto sprite = child.as<Sprite>()) {
            // A nested sprite without a hit lets the search go on to the children behind it.
            if (auto hit = sprite->pick(*point)) return hit;
        } else if (child->mouseEnabled() && child->covers(*point)) {
            // A text field is a target in its own right; other leaves report the sprite that holds
            // them.
            if (child.as<TextField>()) return child;
            // If this sprite ignores the mouse, the leaf does not block what lies behind it.
            if (mouseEnabled()) return this;
        }
    }
    // The sprite's own figures are tried last, after every child.
    return mouseEnabled() && contentCovers(local) ? this : nullptr;
}

} // namespace clips
