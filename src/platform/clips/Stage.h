// The root of the live display list, which is shown above the GPU stage and is offered every tap first.
#pragma once

#include "platform/clips/Bitmap.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/Sprite.h"

namespace clips {

// Its units are device pixels. The frame loop feeds it input and time, and presents its pixels.
class Stage : public Sprite {
public:
    static Stage& instance();

    std::string className() const override { return "Stage"; }

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    void setStageSize(int width, int height);

    // Each is true when an object was under the pointer. When none was, the event still reaches the stage's own
    // listeners, with the stage as its origin.
    bool pointerDown(Point position);
    bool pointerMove(Point position);
    bool pointerUp(Point position);
    Point pointerPosition() const { return _pointer; }
    // The object that a tap there would reach; empty when it would fall through.
    Ref<DisplayObject> objectAt(Point position);

    Ref<DisplayObject> focus() const { return _focus.lock(); }
    void setFocus(const Ref<DisplayObject>& object);
    // Bubbles from the focus, or goes to the stage alone. False when a listener prevented the default.
    bool sendKey(KeyEvent& event);
    // Typed characters, for the input field that has the focus.
    void sendText(std::string_view characters);

    // Moves every playing clip on.
    void advance(double seconds);

    // Brings `pixels` up to date. True when they changed, and so must be uploaded again.
    bool refresh();
    // Whether, as of the last refresh, there is nothing to present.
    bool isBlank() const { return _painted.isEmpty(); }
    // Where, as of the last refresh, `pixels` may be other than transparent: whole pixels, within them.
    const Rect& paintedArea() const { return _painted; }
    // Of the stage's size.
    const Bitmap& pixels() const { return *_pixels; }

protected:
    void invalidate() override { _dirty = true; }

private:
    bool sendPointer(const char* type, Point position);
    void sendMouseEvent(const char* type, const Ref<DisplayObject>& origin);

    int _width = 1024;
    int _height = 768;
    Ref<Bitmap> _pixels = make<Bitmap>(_width, _height);
    Rect _painted;
    Point _pointer;
    WeakRef<DisplayObject> _hovered;
    WeakRef<DisplayObject> _pressed;
    WeakRef<DisplayObject> _focus;
    bool _buttonDown = false;
    bool _dirty = false;
};

} // namespace clips
