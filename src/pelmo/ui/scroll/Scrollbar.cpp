// A scrollbar for a list.
#include "pelmo/ui/scroll/Scrollbar.h"

#include "base/Log.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the thumb's travel reaches under the arrows.
constexpr double SLIDER_TOP_PADDING = -15;
constexpr double SLIDER_BOTTOM_PADDING_V = 8;
constexpr double SLIDER_BOTTOM_PADDING_H = 4;
constexpr double PRESSED_SHADE = 0.5;

} // namespace

Scrollbar::Scrollbar(const NewDialogElementInfo* info, const Ref<ScrollContainer>& scrollContainer,
                     const clips::Frame& frame)
    : _list(scrollContainer) {
    const auto clip = ClipLayout::createClip("link_scrollBars", frame);
    // The clip's current label picks the bar; when no child has that name, the first child serves.
    auto bar = clip->find("inst_scrollBar_" + clip->currentLabel());
    if (!bar && clip->numChildren() > 0) bar = clip->getChildAt(0);
    if (!bar) {
        // Leaving here keeps the images empty and both ends of the travel at 0, so canScroll stays
        // false and no handler touches them.
        Log::debug("Cannot Create Scrollbar Component: Something is messed up in ZozudaZadav");
        return;
    }

    const std::vector<std::string> names = {"inst_scrollbar_toparrow", "inst_scrollbar_bottomarrow",
                                            "inst_scrollbar_mid", "inst_scrollbar_channel"};
    addChild(GlimUtils::spriteToGlimElement(bar, names));
    const auto control = [&](const std::string& name, const Listener& onPress) {
        const auto image = findChildByName(name).as<GlimImage>();
        image->setInteractive(true);
        keep(image->addEventListener(MouseEvent::MOUSE_DOWN, onPress));
        return image;
    };
    // The lambda reads the field when the arrow is pressed; at this point it is still empty.
    _upArrow = control(names[0], {this, [this] { onArrowPressed(_upArrow, false); }});
    _downArrow = control(names[1], {this, [this] { onArrowPressed(_downArrow, true); }});
    _thumb = control(names[2], {this, &Scrollbar::onThumbPressed});
    // Comes last, since measuring needs both arrows and the thumb. The channel shares the thumb's
    // handler, so a press on it brings the thumb there.
    measureTravel(control(names[3], {this, &Scrollbar::onThumbPressed}));

    ClipLayout::layoutComponent(this, info);
    if (scrollContainer) scrollContainer->setScrollbarUpdate({this, &Scrollbar::updateThumb});
}

bool Scrollbar::canScroll() const {
    // The last test also protects followPointer, which divides by the travel.
    return enabled && _list && _list->scrollable() && _sliderMax > _sliderMin;
}

void Scrollbar::cleanup() {
    enabled = false;
    _pointing.reset();
    _releasing.reset();
    GlimUtils::disposeAtlases(this);
}

void Scrollbar::measureTravel(const Ref<GlimImage>& channel) {
    // Must be set first, as `along` picks its axis by it.
    _isVertical = std::abs(channel->rotation()) < 45;
    _sliderMin = along(_upArrow->position() + _upArrow->pictureSize()) + SLIDER_TOP_PADDING;
    // A position is the thumb's near edge, so its own length comes off. With a vertical arrow 30
    // long at 0, the other at 300 and a thumb of 40, the travel runs from 15 to 268.
    _sliderMax = along(_downArrow->position() - _thumb->pictureSize()) +
                 (_isVertical ? SLIDER_BOTTOM_PADDING_V : SLIDER_BOTTOM_PADDING_H);
    placeThumb(_sliderMin);
}

void Scrollbar::updateThumb() {
    if (canScroll()) placeThumb(std::lerp(_sliderMin, _sliderMax, _list->getPercentScrolled()));
}

void Scrollbar::onArrowPressed(const Ref<GlimImage>& arrow, bool toEnd) {
    if (!canScroll()) return;
    _list->startScroll(toEnd);
    GlimUtils::setObjectColor(arrow, PRESSED_SHADE, PRESSED_SHADE, PRESSED_SHADE);
    // Heard from the whole app, so letting go away from the arrow still stops the scroll.
    _releasing = platform::app().addEventListener(platform::MOUSE_UP, {this, &Scrollbar::onRelease});
}

void Scrollbar::onThumbPressed() {
    if (!canScroll()) return;
    _following = true;
    // The list's own scrolling is off while the thumb leads; onRelease turns it on again.
    _list->disableScroll();
    _pointing = platform::app().addEventListener(platform::MOUSE_MOVE, {this, &Scrollbar::followPointer});
    _releasing = platform::app().addEventListener(platform::MOUSE_UP, {this, &Scrollbar::onRelease});
    // Follows at once, so that a press on the channel works without any movement.
    followPointer();
}

void Scrollbar::followPointer() {
    if (!canScroll()) return;
    // Half the thumb's size is taken off to put its middle under the pointer.
    placeThumb(along(_thumb->parent()->globalToLocal(platform::pointerPosition()) - _thumb->pictureSize() / 2));
    // Read back from the thumb, whose position placeThumb has limited, so the fraction stays
    // within 0 and 1. Halfway, content of 1000 in a window of 400 goes to -300.
    const double fraction = (along(_thumb->position()) - _sliderMin) / (_sliderMax - _sliderMin);
    _list->setContentPosition(-(_list->getScrollHeight() - _list->getWindowHeight()) * fraction);
}

void Scrollbar::onRelease() {
    _pointing.reset();
    _releasing.reset();
    GlimUtils::setObjectColor(this);
    // Tells a thumb's release from an arrow's: the first gives the list its scrolling back, the
    // second stops the scroll that the arrow started.
    const bool wasFollowing = std::exchange(_following, false);
    if (_list) wasFollowing ? _list->enableScroll() : _list->stopScroll();
}

void Scrollbar::placeThumb(double position) {
    // Should the travel be negative, this yields _sliderMin, where std::clamp would be undefined.
    const double within = std::max(_sliderMin, std::min(position, _sliderMax));
    _isVertical ? _thumb->setY(within) : _thumb->setX(within);
}
