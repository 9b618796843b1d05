// A plain vertical scrollbar: two arrows, a thumb, and a track that pages.
#pragma once

#include "platform/clips/Sprite.h"

class HoldRepeater;
class SimplePushbutton;
class Value;

namespace clips {
class MouseEvent;
}

// Sends SimpleEvent::SCROLLED at every setPos, and SCROLLING and DONESCROLLING around a drag of the thumb.
class SimpleScrollbar : public clips::Sprite {
public:
    // How far to the side a drag may stray, in pixels, before it snaps back.
    static constexpr int DragMargin = 80;

    SimpleScrollbar(int length, const Value& style);

    // A reversed range is ignored. The position stays until it is next set.
    void setRange(double minRange, double maxRange);
    void setPos(double pos);
    double getPos() const { return _pos; }

    int Width = 0;
    double ArrowIncrement = 1;
    double PageIncrement = 10;

private:
    // Gives the arrow's length; 0 when the style has none.
    int addArrow(const Value& style, int direction);
    void updateThumbPos();

    void onTrackPressed(clips::MouseEvent& event);
    void barClick();
    void onThumbPressed(const clips::MouseEvent& event);
    void onCapturedMove(const clips::MouseEvent& event);
    void release();
    void setCapture();

    int _length;
    double _minRange = 0;
    double _maxRange = 99;
    double _pos = 0;

    // The stretch over which the thumb's top edge travels.
    int _pixelStart = 0;
    int _pixelMax = 0;
    int _thumbLength = 0;
    Ref<SimplePushbutton> _thumb;

    bool _isDragging = false;
    int _dragStartPos = 0;
    int _dragStartPixelPos = 0;
    Ref<HoldRepeater> _paging;
    // Lies invisibly over the whole stage while the bar holds the pointer.
    Ref<clips::Sprite> _capture;
};
