/*
 * Turns pointer, key and text input into events that climb from an object to the root, moves clips
 * on in time, and repaints one bitmap when something has changed. A pointer call finds the object
 * hit, settles what is hovered, and only then sends its own event; keys and characters go by the
 * focus. The hovered, pressed and focused objects are held weakly, so each is locked before use
 * and may turn out empty. Invalidation just sets a flag, which the next refresh uses up.
 */
#include "platform/clips/Stage.h"

#include "base/Immortal.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "platform/clips/render/Canvas.h"

namespace clips {
namespace {

// The route is fixed beforehand, so a listener may take its own object off the stage.
void bubble(Event& event, const Ref<DisplayObject>& origin) {
    std::vector<Ref<DisplayObject>> route;
    for (Ref<DisplayObject> step = origin; step; step = step->parent()) route.push_back(step);
    for (const auto& step : route) {
        step->dispatchEvent(event);
        if (event.propagationStopped) return;
    }
}

// Children move on before the clip that holds them. An object that is not a sprite has nothing
// below it to advance, so it is passed over.
void advanceTree(const Sprite& sprite, double seconds) {
    for (const auto& child : std::vector(sprite.children())) {
        const auto below = child.as<Sprite>();
        if (!below) continue;
        advanceTree(*below, seconds);
        if (const auto clip = child.as<MovieClip>()) clip->advance(seconds);
    }
}

// Being on the stage is part of the test, because a field can keep the focus after it was taken
// off.
Ref<TextField> asInput(const Ref<DisplayObject>& object) {
    const auto field = object.as<TextField>();
    return field && field->isInput() && field->stage() ? field : nullptr;
}

} // namespace

Stage& Stage::instance() {
    struct Held {
        Ref<Stage> stage = make<Stage>();
    };
    return *immortal<Held>().stage;
}

void Stage::setStageSize(int width, int height) {
    _width = width;
    _height = height;
    _pixels = make<Bitmap>(width, height);
    // The old area belongs to the bitmap just replaced, so there is nothing of it to erase.
    _painted = {};
    invalidate();
}

bool Stage::pointerDown(Point position) {
    _buttonDown = true;
    _pressed = objectAt(position);
    // The focus moves before MOUSE_DOWN is sent. A tap elsewhere leaves the focus where it was.
    if (const auto input = asInput(_pressed.lock())) {
        // A tap puts the caret back at the end.
        input->clearSelection();
        setFocus(input);
    }
    return sendPointer(MouseEvent::MOUSE_DOWN, position);
}

bool Stage::pointerMove(Point position) {
    return sendPointer(MouseEvent::MOUSE_MOVE, position);
}

bool Stage::pointerUp(Point position) {
    const bool wasDown = std::exchange(_buttonDown, false);
    // Looked up before MOUSE_UP goes out, since a listener may move or remove what lies under the
    // pointer.
    const auto released = objectAt(position);
    const bool taken = sendPointer(MouseEvent::MOUSE_UP, position);
    // A click needs press and release on the same object. When both fell on nothing, the stage
    // itself gets the click.
    if (wasDown && released == _pressed.lock()) sendMouseEvent(MouseEvent::CLICK, released ? released : this);
    _pressed.reset();
    return taken;
}

Ref<DisplayObject> Stage::objectAt(Point position) {
    const auto hit = pick(position);
    return hit == this ? nullptr : hit;
}

bool Stage::sendPointer(const char* type, Point position) {
    _pointer = position;
    const auto hit = objectAt(position);
    if (const auto left = _hovered.lock(); left != hit) {
        // Stored before the events, so a listener that asks again finds the new state. MOUSE_OUT
        // precedes MOUSE_OVER.
        _hovered = hit;
        if (left) sendMouseEvent(MouseEvent::MOUSE_OUT, left);
        if (hit) sendMouseEvent(MouseEvent::MOUSE_OVER, hit);
    }
    sendMouseEvent(type, hit ? hit : this);
    return static_cast<bool>(hit);
}

void Stage::sendMouseEvent(const char* type, const Ref<DisplayObject>& origin) {
    const Point local = origin->globalToLocal(_pointer);
    MouseEvent event(type);
    event.origin = origin;
    event.stageX = _pointer.x;
    event.stageY = _pointer.y;
    event.localX = local.x;
    event.localY = local.y;
    event.buttonDown = _buttonDown;
    bubble(event, origin);
}

void Stage::setFocus(const Ref<DisplayObject>& object) {
    const auto former = focus();
    if (former == object) return;
    // Listeners of FOCUS_OUT already see the new focus. Either side may be empty, and then its
    // event has no route and reaches nobody.
    _focus = object;
    invalidate();
    Event lost(FOCUS_OUT);
    bubble(lost, former);
    Event gained(FOCUS_IN);
    bubble(gained, object);
}

bool Stage::sendKey(KeyEvent& event) {
    if (_focus && !_focus->stage()) setFocus({});
    const auto focused = focus();
    bubble(event, focused ? focused : this);
    if (event.defaultPrevented) return false;
    // Tested after the listeners have run, as one of them may have taken the field off the stage.
    const auto input = asInput(focused);
    if (!input || event.type != KeyEvent::KEY_DOWN) return true;
    if (event.keyCode == KeyEvent::BACKSPACE) {
        input->eraseLast();
    } else if (event.ctrlKey && event.keyCode == 'A') {
        input->selectAll();
    }
    return true;
}

void Stage::sendText(std::string_view characters) {
    if (const auto input = asInput(focus())) input->type(characters);
}

void Stage::advance(double seconds) {
    advanceTree(*this, seconds);
}

bool Stage::refresh() {
    if (!std::exchange(_dirty, false)) return false;
    // The former area is kept for erasing: a sprite that moved away would otherwise leave its old
    // picture behind.
    const Rect former = std::exchange(_painted, Canvas::paintedBounds(*this, {}).intersection(_pixels->rect()));
    if (former.isEmpty() && _painted.isEmpty()) return false;
    if (!Bitmap::isRasterising()) return false;
    _pixels->fillRect(former, 0);
    _pixels->draw(*this);
    return true;
}

} // namespace clips
