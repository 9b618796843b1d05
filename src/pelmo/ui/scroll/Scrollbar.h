// A scrollbar for a list: two arrows, and a thumb in a channel.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "platform/clips/Frame.h"

class NewDialogElementInfo;
class ScrollContainer;

class Scrollbar : public GlimElementContainer {
public:
    // The frame is one of link_scrollBars; the record, when there is one, places the bar.
    Scrollbar(const NewDialogElementInfo* info, const Ref<ScrollContainer>& scrollContainer, const clips::Frame& frame);

    bool canScroll() const;
    void cleanup();

    // Until this is set, the bar neither reacts nor follows the list.
    bool enabled = false;

private:
    void measureTravel(const Ref<GlimImage>& channel);
    void updateThumb();
    void onArrowPressed(const Ref<GlimImage>& arrow, bool toEnd);
    void onThumbPressed();
    void followPointer();
    void onRelease();

    double along(Point point) const { return _isVertical ? point.y : point.x; }
    void placeThumb(double position);

    WeakRef<ScrollContainer> _list;
    Ref<GlimImage> _upArrow;
    Ref<GlimImage> _downArrow;
    Ref<GlimImage> _thumb;
    bool _isVertical = true;
    // The thumb's position at either end of the list.
    double _sliderMin = 0;
    double _sliderMax = 0;
    bool _following = false;
    Subscription _pointing;
    Subscription _releasing;
};
