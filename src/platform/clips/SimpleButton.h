// A button that shows one of three displays, chosen by the pointer.
#pragma once

#include "platform/clips/Sprite.h"

namespace clips {

// The display that is showing is its only child, and is what takes the taps.
class SimpleButton : public Sprite {
public:
    SimpleButton(Ref<DisplayObject> up, Ref<DisplayObject> over, Ref<DisplayObject> down);

    std::string className() const override { return "SimpleButton"; }
    Ref<DisplayObject> upState() const { return _up; }
    Ref<DisplayObject> overState() const { return _over; }
    Ref<DisplayObject> downState() const { return _down; }

private:
    void show(const Ref<DisplayObject>& state);

    Ref<DisplayObject> _up;
    Ref<DisplayObject> _over;
    Ref<DisplayObject> _down;
};

} // namespace clips
