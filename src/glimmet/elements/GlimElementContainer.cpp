/*
 * Keeps each child's list position, parent link and stage in step, and passes stage changes,
 * drawing and mouse events down the tree. Both insertChild and removeChildAt finish with the list
 * and the parent link before they call setStage, so listeners meet a consistent tree. Drawing goes
 * from the first child to the last, while hit tests and mouse events go from the last to the
 * first, so what is drawn on top is asked first. Since listeners may change the tree, the methods
 * that run them hold a Ref to the container, copy the list or test the index again.
 */
#include "glimmet/elements/GlimElementContainer.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "platform/gpu/Gpu.h"

#include <algorithm>
#include <ranges>

namespace {

// Shared by hitTest and offerToChild, so both pass over the same elements. A container that fails
// here is skipped with its whole subtree.
bool takesPointer(const GlimElement& element) {
    return element.interactive() && element.visible() && element.canRender();
}

} // namespace

GlimElementContainer::~GlimElementContainer() {
    forgetStage();
    // Other Refs may keep a child alive, so its link back is cleared before this container is
    // gone.
    for (const auto& child : _children) child->_parent = nullptr;
}

// Only a stage that is itself going takes attached children with it, and then nobody is left to be told.
void GlimElementContainer::forgetStage() {
    // Clearing the stage first makes a second call return at once. No setStage is called, so no
    // listener runs during destruction.
    if (!std::exchange(_stage, nullptr)) return;
    for (const auto& child : _children) {
        // This must come before the child's own stage is cleared. Otherwise the nested call would
        // find no stage, return at once and leave the grandchildren pointing at the old one.
        if (const auto container = child.as<GlimElementContainer>()) container->forgetStage();
        child->_stage = nullptr;
    }
}

void GlimElementContainer::insertChild(const Ref<GlimElement>& child, int index) {
    // One more than the number of children, so that an index at the end appends. With 3 children,
    // re-adding one of them through addChild passes 3, which is accepted here and clamped to 2 by
    // setChildIndex.
    checkIndex(index, numChildren() + 1);
    if (child->_parent == this) return setChildIndex(child, index);
    // Starts at this container, so adding it to itself is refused too. A cycle would make the
    // walks over the tree endless. The test precedes the removal, so a refused child stays where
    // it was.
    for (const GlimElement* ancestor = this; ancestor; ancestor = ancestor->_parent) {
        if (child == ancestor) throw std::invalid_argument("An element cannot contain itself");
    }
    // Listeners run while the child leaves its former parent, and may change either list.
    while (child->_parent) child->removeFromParent();
    // The index was checked before listeners ran, and the list may be shorter now. If 3 was valid
    // but only 2 children are left, the child goes in at 2.
    _children.insert(_children.begin() + std::min(index, numChildren()), child);
    child->_parent = this;
    // A child that still has a stage is told even when this container has none, and so loses it.
    if (_stage || child->_stage) child->setStage(_stage);
}

Ref<GlimImage> GlimElementContainer::addImage(const Ref<GlimTexture>& texture, double x, double y, double scaleX,
                                              double scaleY, double rotation, bool smooth, bool interactive,
                                              bool centered) {
    const auto image = make<GlimImage>(texture, smooth);
    image->setPosition(x, y);
    image->setScale(scaleX, scaleY);
    image->setRotation(rotation);
    image->setInteractive(interactive);
    // Half the unscaled size becomes the pivot, so a picture 100 wide gets an offset of 50 at any
    // scale, and x and y then place its middle.
    if (centered) image->center();
    return addChild(image);
}

Ref<GlimElement> GlimElementContainer::removeChild(Ref<GlimElement> child) {
    if (child && child->_parent == this) removeChildAt(getChildIndex(child));
    return child;
}

Ref<GlimElement> GlimElementContainer::removeChildAt(int index) {
    // Holds the child through the erase, which may drop the last other reference to it.
    const Ref<GlimElement> child = getChildAt(index);
    _children.erase(_children.begin() + index);
    child->_parent = nullptr;
    if (child->_stage) child->setStage(nullptr);
    return child;
}

void GlimElementContainer::removeChildren() {
    // A listener may drop the last reference to this container while the loop still needs it. The
    // count is read anew each round, so children added meanwhile are removed as well.
    const Ref<GlimElement> self = this;
    while (!_children.empty()) removeChildAt(numChildren() - 1);
}

Ref<GlimElement> GlimElementContainer::getChildAt(int index) const {
    checkIndex(index, numChildren());
    return _children[index];
}

int GlimElementContainer::getChildIndex(const Ref<GlimElement>& child) const {
    const auto found = std::find(_children.begin(), _children.end(), child.get());
    return found == _children.end() ? -1 : static_cast<int>(found - _children.begin());
}

void GlimElementContainer::setChildIndex(const Ref<GlimElement>& child, int index) {
    // Throws for a stranger, so from here on the list is not empty and the clamp has a valid upper
    // bound.
    const auto from = _children.begin() + indexOfOwnChild(child);
    const auto to = _children.begin() + std::clamp(index, 0, numChildren() - 1);
    if (from < to) {
        // The children between move by one place and keep their order. With A B C D, moving A to 2
        // gives B C A D, and moving D to 1 gives A D B C.
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
}

void GlimElementContainer::swapChildren(const Ref<GlimElement>& child1, const Ref<GlimElement>& child2) {
    swapChildrenAt(indexOfOwnChild(child1), indexOfOwnChild(child2));
}

void GlimElementContainer::swapChildrenAt(int index1, int index2) {
    checkIndex(index1, numChildren());
    checkIndex(index2, numChildren());
    std::swap(_children[index1], _children[index2]);
}

Ref<GlimElement> GlimElementContainer::getChildByName(std::string_view name) const {
    for (const auto& child : _children | std::views::reverse) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

Ref<GlimElement> GlimElementContainer::findChildByName(std::string_view name) const {
    for (const auto& child : _children | std::views::reverse) {
        if (child->name() == name) return child;
        // A child's subtree is searched before its lower siblings, so a deep match under the top
        // child wins over a direct child further down.
        const auto container = child.as<GlimElementContainer>();
        if (const auto found = container ? container->findChildByName(name) : nullptr) return found;
    }
    return nullptr;
}

void GlimElementContainer::setStage(GlimStage* stage) {
    const Ref<GlimElement> self = this;
    GlimElement::setStage(stage);
    // Listeners may rearrange the children, or move this container again.
    const auto snapshot = _children;
    for (const auto& child : snapshot | std::views::reverse) {
        // Passes on the present stage, not the argument, because a listener may have moved this
        // container since. Children that have left it are skipped.
        if (child->_parent == this) child->setStage(_stage);
    }
}

void GlimElementContainer::render(const Matrix& modelView, double parentAlpha) {
    const double combinedAlpha = parentAlpha * alpha();
    if (combinedAlpha == 0 || _children.empty()) return;
    // The clip rectangle is kept by the stage, so without one it is ignored.
    if (!_scissorRect || !_stage) return renderChildren(getTransform(modelView), combinedAlpha);

    // Put back afterwards, so that later siblings are drawn under the clip that held before this
    // container.
    const std::optional<Rect> outerScissor = _stage->getScissorRect();
    if (!applyScissorRect(*_scissorRect)) return;
    renderChildren(getTransform(modelView), combinedAlpha);
    _stage->setScissorRect(outerScissor);
}

void GlimElementContainer::renderChildren(const Matrix& transform, double combinedAlpha) {
    const size_t count = _children.size();
    // The count is taken once, so children appended while drawing wait for the next pass, and the
    // smaller of the two sizes keeps the index valid if the list shrinks.
    for (size_t index = _stage ? _stage->firstChildShown(*this) : 0; index < std::min(count, _children.size());
         ++index) {
        GlimElement& child = *_children[index];
        if (!child._visible || !child.canRender()) continue;
        if (!child._ambient) {
            child.render(transform, combinedAlpha);
            continue;
        }
        // Lives only as long as this one child's draw, so the next child is not affected.
        const platform::gpu::AmbientDraws ambient;
        child.render(transform, combinedAlpha);
    }
}

bool GlimElementContainer::usesAtlas(const GlimTextureAtlas& atlas) const {
    return std::ranges::any_of(_children, [&](const auto& child) { return child->usesAtlas(atlas); });
}

Ref<GlimElement> GlimElementContainer::hitTest(double localX, double localY) {
    for (const auto& child : _children | std::views::reverse) {
        if (!takesPointer(*child)) continue;
        // Each child tests the point in its own coordinates. For a child merely moved to x 100, a
        // localX of 130 becomes 30.
        const Point point = child->getInverseLocalTransform().transform({localX, localY});
        if (const auto hit = child->hitTest(point.x, point.y)) return hit;
    }
    return nullptr;
}

Ref<GlimElement> GlimElementContainer::handleMouseEvent(MouseEvent& event, double localX, double localY) {
    const Ref<GlimElement> self = this;
    for (int index = numChildren() - 1; index >= 0; --index) {
        // The first child to answer ends the search, so lower siblings are not offered the event.
        // Only then does this container dispatch it, in its own coordinates.
        if (offerToChild(index, &GlimElement::handleMouseEvent, event, {localX, localY}))
            return dispatchMouseEvent(event, localX, localY);
    }
    return nullptr;
}

Ref<GlimElement> GlimElementContainer::handleMouseOutEvent(MouseEvent& event, double localX, double localY) {
    const Ref<GlimElement> self = this;
    // The children must be asked before the flag is tested, or the short circuit would keep the
    // event from them. The flag changes before the dispatch, so listeners already see the new
    // state.
    if (!offerToAllChildren(&GlimElement::handleMouseOutEvent, event, {localX, localY}) || !IsMouseOver) return nullptr;
    IsMouseOver = false;
    return dispatchMouseEvent(event, localX, localY);
}

Ref<GlimElement> GlimElementContainer::handleMouseOverEvent(MouseEvent& event, double localX, double localY) {
    const Ref<GlimElement> self = this;
    if (!offerToAllChildren(&GlimElement::handleMouseOverEvent, event, {localX, localY}) || IsMouseOver) return nullptr;
    IsMouseOver = true;
    return dispatchMouseEvent(event, localX, localY);
}

// The index may be stale, since an earlier child's listeners can shorten the list.
bool GlimElementContainer::offerToChild(int index, MouseHandler handler, MouseEvent& event, Point point) {
    if (index >= numChildren() || !takesPointer(*_children[index])) return false;
    // Keeps the child alive while its handler runs, since a listener may remove it.
    const Ref<GlimElement> child = _children[index];
    const Point local = child->getInverseLocalTransform().transform(point);
    return static_cast<bool>((*child.*handler)(event, local.x, local.y));
}

bool GlimElementContainer::offerToAllChildren(MouseHandler handler, MouseEvent& event, Point point) {
    bool answered = false;
    // The compound assignment does not short-circuit, so the loop goes on to lower children after
    // one has answered.
    for (int index = numChildren() - 1; index >= 0; --index) answered |= offerToChild(index, handler, event, point);
    return answered;
}

void GlimElementContainer::checkIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("Invalid child index");
}

int GlimElementContainer::indexOfOwnChild(const Ref<GlimElement>& child) const {
    const int index = getChildIndex(child);
    if (index < 0) throw std::invalid_argument("Not a child of this container");
    return index;
}
