// One entry of a scrolling list: an image or a container, with its layout box.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"

class ScrollDialogLineItem : public GlimElementContainer {
public:
    // The box is in the item's own space; its corner lands on the item's place in the list.
    ScrollDialogLineItem(const Ref<GlimElement>& content, const Rect& bounds)
        : _bounds(bounds) {
        addChild(content);
    }

    const Rect& bounds() const { return _bounds; }
    double width() const { return _bounds.width; }
    double height() const { return _bounds.height; }
    void cleanup() { removeChildren(); }

private:
    Rect _bounds;
};
