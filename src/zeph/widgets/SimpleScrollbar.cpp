// A plain vertical scrollbar.
#include "zeph/widgets/SimpleScrollbar.h"

#include "base/Numbers.h"
#include "platform/clips/Stage.h"
#include "zeph/widgets/HoldRepeater.h"
#include "zeph/widgets/SimplePushbutton.h"
#include "zeph/widgets/SimpleStyle.h"

#include <algorithm>

using clips::MouseEvent;

// Turns presses on the arrows, the track and the thumb into calls of setPos, which clamps the
// position, moves the thumb and sends SCROLLED. A press on the track or the thumb lays an
// invisible sprite over the stage, which feeds pointer moves back until the button comes up or the
// bar leaves the stage; release then ends paging and dragging alike. The thumb's pixels and the
// positions of the range are converted into each other through _pixelMax.
SimpleScrollbar::SimpleScrollbar(int length, const Value& selector)
    : _length(length)
    , _paging(make<HoldRepeater>(Callback<>(this, &SimpleScrollbar::barClick))) {
    const Ref<const Dict> style = SimpleStyle::getStylesheet(selector);
    Width = style->get("width").asInt();
    graphics().fillRect({0, 0, static_cast<double>(Width), static_cast<double>(length)}, style->get("bgcolor").asUint(),
                        style->get("bgalpha").asNumber());

    _pixelStart = addArrow(style->get("uparrow"), -1);
    // For a length of 100 with arrows and thumb of 16 pixels each, this gives 100 - 16 - 16 = 68,
    // and the thumb takes it down to 52: its top edge travels from y 16 to y 68.
    _pixelMax = length - _pixelStart - addArrow(style->get("downarrow"), 1);
    if (const Value thumb = style->get("vthumb"); thumb.isSet()) {
        _thumbLength = thumb["height"].asInt();
        _pixelMax -= _thumbLength;
        _thumb = make<SimplePushbutton>(thumb["width"].asInt(Width), _thumbLength, thumb);
        keep(_thumb->addEventListener(MouseEvent::MOUSE_DOWN, {this, &SimpleScrollbar::onThumbPressed}));
        addChild(_thumb);
    }
    // A bar too short for its parts would leave this negative, and std::clamp in updateThumbPos
    // needs an upper bound of at least 0.
    _pixelMax = std::max(_pixelMax, 0);
    updateThumbPos();

    // The arrows and the thumb stop their own presses, so only those on the bare track arrive
    // here.
    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, &SimpleScrollbar::onTrackPressed}));
    keep(addEventListener(REMOVED_FROM_STAGE, {this, &SimpleScrollbar::release}));
}

int SimpleScrollbar::addArrow(const Value& style, int direction) {
    if (!style.isSet()) return 0;
    const int height = style["height"].asInt();
    const auto arrow = make<SimplePushbutton>(Width, height, style);
    // Serves the first press and each repeat; it reads ArrowIncrement when it runs, so a later
    // change of the step still counts.
    const Listener step(this, [this, direction] { setPos(_pos + direction * ArrowIncrement); });
    arrow->SendRepeatEvents = true;
    arrow->setY(direction < 0 ? 0 : _length - height);
    keep(arrow->addEventListener(MouseEvent::MOUSE_DOWN, step));
    keep(arrow->addEventListener(SimpleEvent::CLICK_REPEAT, step));
    addChild(arrow);
    return height;
}

void SimpleScrollbar::setRange(double minRange, double maxRange) {
    if (minRange > maxRange) return;
    _minRange = minRange;
    _maxRange = maxRange;
    updateThumbPos();
}

void SimpleScrollbar::setPos(double pos) {
    _pos = std::clamp(pos, _minRange, _maxRange);
    updateThumbPos();
    dispatchEvent(SimpleEvent::SCROLLED);
}

void SimpleScrollbar::updateThumbPos() {
    if (!_thumb) return;
    const int pixelPos = toInt((_pos - _minRange) / (_maxRange - _minRange) * _pixelMax);
    // setRange can leave the position outside the new range, and the clamp then holds the thumb at
    // the nearer end.
    _thumb->setY(_pixelStart + std::clamp(pixelPos, 0, _pixelMax));
}

void SimpleScrollbar::onTrackPressed(MouseEvent& event) {
    event.stopPropagation();
    barClick();
    _paging->press();
    setCapture();
}

void SimpleScrollbar::barClick() {
    if (!_thumb) return;
    // Each repeat reads the pointer anew: the bar pages only while the pointer is above or below
    // the thumb, and rests once the thumb covers it.
    const double y = globalToLocal(clips::Stage::instance().pointerPosition()).y;
    if (y > _thumb->y() + _thumbLength) {
        setPos(_pos + PageIncrement);
    } else if (y < _thumb->y()) {
        setPos(_pos - PageIncrement);
    }
}

void SimpleScrollbar::onThumbPressed(const MouseEvent& event) {
    setCapture();
    _isDragging = true;
    dispatchEvent(SimpleEvent::SCROLLING);
    _dragStartPixelPos = toInt(event.stageY);
    _dragStartPos = toInt(_pos);
}

void SimpleScrollbar::onCapturedMove(const MouseEvent& event) {
    const Point pointer{event.stageX, event.stageY};
    if (!_isDragging) return _paging->setPointerOver(hitTestPoint(pointer));

    const double x = globalToLocal(pointer).x;
    // Straying puts the position back to where the drag began but does not end the drag, so coming
    // back resumes it. A thumb without room to travel leaves here too, which keeps the division
    // below from a zero divisor.
    if (x < -DragMargin || x > Width + DragMargin || _pixelMax == 0) return setPos(_dragStartPos);
    // Measured from the start of the drag, so rounding does not add up over many moves. In a range
    // of 0 to 200 with _pixelMax at 52, 13 pixels down add 13 * 200 / 52 = 50.
    setPos(_dragStartPos + (toInt(pointer.y) - _dragStartPixelPos) * (_maxRange - _minRange) / _pixelMax);
}

void SimpleScrollbar::release() {
    if (_capture) std::exchange(_capture, {})->removeFromParent();
    _paging->release();
    // The flag falls before the event goes out, and a release that ends mere paging sends nothing.
    if (std::exchange(_isDragging, false)) dispatchEvent(SimpleEvent::DONESCROLLING);
}

void SimpleScrollbar::setCapture() {
    clips::Stage& stage = clips::Stage::instance();
    _capture = make<clips::Sprite>();
    _capture->graphics().fillRect(stage.pixels().rect().inflated(stage.stageWidth(), stage.stageHeight()), 0, 0);
    _capture->keep(_capture->addEventListener(MouseEvent::MOUSE_MOVE, {this, &SimpleScrollbar::onCapturedMove}));
    _capture->keep(_capture->addEventListener(MouseEvent::MOUSE_UP, {this, &SimpleScrollbar::release}));
    for (const char* type : {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP}) {
        _capture->keep(_capture->addEventListener(type, [](Event& event) { event.stopPropagation(); }));
    }
    stage.addChild(_capture);
}
