/*
 * Swaps its single child as pointer events arrive, with the up display as the fallback for a
 * missing state.
 */
#include "platform/clips/SimpleButton.h"

#include "platform/clips/InputEvents.h"

namespace clips {

SimpleButton::SimpleButton(Ref<DisplayObject> up, Ref<DisplayObject> over, Ref<DisplayObject> down)
    : _up(std::move(up))
    , _over(std::move(over))
    , _down(std::move(down)) {
    // Makes the button itself the target of hits, whatever the display contains.
    setMouseChildren(false);
    show(_up);
    keep(addEventListener(MouseEvent::MOUSE_OUT, {this, [this] { show(_up); }}));
    keep(addEventListener(MouseEvent::MOUSE_OVER, {this, [this] { show(_over); }}));
    // The pointer is still over the button after a release.
    keep(addEventListener(MouseEvent::MOUSE_UP, {this, [this] { show(_over); }}));
    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, [this] { show(_down); }}));
}

void SimpleButton::show(const Ref<DisplayObject>& state) {
    removeChildren();
    addChild(state ? state : _up);
}

} // namespace clips
