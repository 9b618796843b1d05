// The carousel as a ring: entries shrink away at its left edge and come back at its right end.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/TableauFit.h"
#include "pelmo/table/carousel/FreePowerupContainer.h"
#include "pelmo/table/carousel/StoreInHoleBottomItem_v2.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/ui/scroll/ScrollHandler.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "pelmo/ui/widgets/Button.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <cmath>

namespace {
// Seconds for a whole turn.
constexpr double MAX_SCROLL_TIME = 0.6;
// An entry this narrow goes round to the far end.
constexpr double WRAP_SCALE = 0.05;
// Stage units left between the row's window and the right edge of the table's band.
constexpr double EDGE_MARGIN = 8;
// The button that turns a row too long for its window, beside the window's end, at least 56 units wide.
constexpr double TURN_BUTTON_SCALE = 0.9;
constexpr double TURN_BUTTON_GAP = 6;
// Entries shrink no further than this to fit the room on screen.
constexpr double MIN_ENTRY_SCALE = 0.8;
// How far past the window's end an entry has faded out, well before the screen's edge.
constexpr double FADE_DISTANCE = 40;
// Stage units between the lowest edge of the tableau and the row's tallest stack.
constexpr double TABLEAU_GAP = 4;
} // namespace

// The largest scale at which something that reaches so far above its line, at rest there, stands below the lowest
// edge that a layout's cards reach. On a large table that edge lies lower than the row's own size leaves room for.
double StoreInHoleBottom_v2::tallestScale(double line, double reach) {
    const double room = line - GameBoard::layoutOnScreen({0, TABLEAU_LOWEST_EDGE}).y - TABLEAU_GAP;
    return reach > 0 ? std::clamp(room / reach, 0.0, 1.0) : 1.0;
}

// Of the entries on the row's line: the card beneath each, and a full stack of the power-up's cards on it. The stack
// rises as far as its art, drawn at the launch's density, has it; at most its own units, which a resized window keeps,
// so that the row is laid out alike either way.
double StoreInHoleBottom_v2::tallestRowScale() const {
    double reach = _itemHeight + StoreInHoleBottomItem_v2::STACK_RISE;
    for (const auto& entry : entries()) {
        if (entry->icon()) reach = std::max(reach, -entry->icon()->getBounds(entry).y);
    }
    return tallestScale(TolvanePelmo::CurrentBoard->cardFrameY() + _availableY, reach);
}

void StoreInHoleBottom_v2::initScrolling() {
    // Whole entries, up to the right edge of the table's band. A row too long for that leaves room at the window's end
    // for the button that turns it; what lies past the window fades out, so that no entry is cut by the edge. The
    // entries shrink a little where that lets the whole row, or one more entry, stand in the room.
    const double room = AppBase::ScreenWidth - (parent()->x() + x()) - AppBase::tableBandOffset() - EDGE_MARGIN;
    const Ref<GlimTexture> picture = Button::texture(ButtonStyle::NewRightArrow);
    const Point button{picture->width() * TURN_BUTTON_SCALE, picture->height() * TURN_BUTTON_SCALE};
    const double entries = std::max(1, _storeItemContainer->numChildren());
    // The scale at which `count` entries fill `width`, never above the size that the room above the row leaves.
    const double tallest = tallestRowScale();
    const auto fitting = [this, tallest](double width, double count) {
        return std::min(tallest, (width + ITEM_PADDING) / (count * _itemWidthStep));
    };
    double scale = fitting(room, entries);
    const bool turns = scale < std::min(tallest, MIN_ENTRY_SCALE);
    int shown = static_cast<int>(entries);
    if (turns) {
        const double free = room - button.x - TURN_BUTTON_GAP;
        const double step = _itemWidthStep * tallest;
        shown = std::max(1, static_cast<int>(std::lround((free + ITEM_PADDING) / step)));
        if (fitting(free, shown) < std::min(tallest, MIN_ENTRY_SCALE))
            shown = std::max(1.0, std::floor((free + ITEM_PADDING) / step));
        scale = fitting(free, shown);
    } else {
        // Room for entries that come later, such as the streak's rewards.
        shown = std::max(shown, static_cast<int>(std::floor((room + ITEM_PADDING) / (_itemWidthStep * scale))));
    }
    _touchContainer->setScale(scale);
    // The free slot, beside the row, is no larger than its entries.
    _freePowerupSlot->setScale(
        std::min(scale, tallestScale(_freePowerupSlot->y(), _freePowerupSlot->cardReach(_itemHeight))));
    _windowWidth = shown * _itemWidthStep - ITEM_PADDING;
    if (turns) {
        _turnButton = addChild(
            make<Button>(ButtonStyle::NewRightArrow, "", TapCallback{this, &StoreInHoleBottom_v2::turnOneStep}));
        _turnButton->setName("storeMore");
        _turnButton->setScale(TURN_BUTTON_SCALE);
        // A button is drawn around its origin.
        _turnButton->setPosition(_windowWidth * scale + TURN_BUTTON_GAP + button.x / 2, -_itemHeight * scale / 2);
        _turnButton->setVisible(false);
    }
    TouchScroll::setTouchScroll(_scrollContainer, _windowWidth, _containerWidth,
                                {.eventSource = _touchContainer,
                                 .onUpdate = {this, &StoreInHoleBottom_v2::onScrollUpdate},
                                 .horizontal = true,
                                 .snapPoints = {-_itemWidthStep},
                                 .onScrollComplete = {this, &StoreInHoleBottom_v2::onCardSnapComplete}});
    TouchScroll::enableBoundCheck(_scrollContainer, false);
    enableScroll(false);
}

// The room on the screen has changed: the row is fitted to it as at its start, and stays scrolled as far.
void StoreInHoleBottom_v2::refitScrolling() {
    if (cleanedUp()) return;
    const Ref<ScrollHandler> scrolling = ScrollHandler::of(_scrollContainer);
    const bool scrolls = scrolling && !scrolling->paused;
    const double scrolled = _scrollContainer->x();
    const bool buttonShown = _turnButton ? _turnButton->visible() : _showing && !_animating;
    if (const Ref<Button> button = std::exchange(_turnButton, nullptr)) {
        button->cleanup();
        button->removeFromParent();
    }
    TouchScroll::clearTouchScroll(_scrollContainer);
    initScrolling();
    _scrollContainer->setX(scrolled);
    if (_turnButton) _turnButton->setVisible(buttonShown);
    onScrollUpdate();
    if (scrolls) enableScroll(true);
}

double StoreInHoleBottom_v2::rowScale() const {
    return _touchContainer->scaleX();
}

void StoreInHoleBottom_v2::measureRow() {
    _containerWidth = std::max(0.0, _storeItemContainer->numChildren() * _itemWidthStep - ITEM_PADDING);
    TouchScroll::setContentHeight(_scrollContainer, _containerWidth);
}

// By one entry, towards the end of the row.
void StoreInHoleBottom_v2::turnOneStep() {
    const auto& row = _storeItemContainer->children();
    if (row.size() > 1) scrollToPowerup(row[1].as<StoreInHoleItemBase>(), {}, false, true);
}

void StoreInHoleBottom_v2::enableScroll(bool enable) {
    if (!enable) return TouchScroll::pauseTouchScroll(_scrollContainer);
    if (_containerWidth > _windowWidth) TouchScroll::resumeTouchScroll(_scrollContainer);
}

Point StoreInHoleBottom_v2::getPolePosition() const {
    return _touchContainer->localToGlobal({iconWidth() / 2, -_itemHeight / 2});
}

// Hands the whole steps that were scrolled over to the entries, so that the layer stays near 0.
void StoreInHoleBottom_v2::onCardSnapComplete() {
    const double shift = std::round(_scrollContainer->x() / _itemWidthStep) * _itemWidthStep;
    for (const auto& entry : entries()) entry->setX(entry->x() + shift);
    _scrollContainer->setX(_scrollContainer->x() - shift);
}

double StoreInHoleBottom_v2::getStoreItemPosition(const GlimElement& item) const {
    return _scrollContainer->x() + item.x();
}

// A narrowed entry sinks and darkens, as does one as far as it stands out past the window at the right, which the
// free slot narrows when it pushes the row along. Its place is its right edge.
void StoreInHoleBottom_v2::poseEntry(StoreInHoleItemBase& item, double scaleX) const {
    // The free slot's push is in the store's units, the row's window in its own.
    const double rightEdge = getStoreItemPosition(item) + _touchContainer->x() / rowScale();
    item.setScaleX(scaleX);
    item.setY((1 - scaleX) * item.itemHeight() / 2);
    item.setShadow(scaleX < 1 ? 1 - scaleX : (rightEdge - _windowWidth) / item.itemWidth());
    item.setAlpha(_turnButton ? std::clamp(1 - (rightEdge - _windowWidth) / FADE_DISTANCE, 0.0, 1.0) : 1);
}

void StoreInHoleBottom_v2::onScrollUpdate() {
    const auto& row = _storeItemContainer->children();
    if (row.empty()) return;
    const auto leadingScale = [&] { return (getStoreItemPosition(*row.front()) + ITEM_PADDING) / _itemWidthStep; };

    while (leadingScale() <= WRAP_SCALE) {
        const Ref<GlimElement> leaving = row.front();
        leaving->setX(row.back()->x() + _itemWidthStep);
        _storeItemContainer->addChild(leaving);
        if (_animating && !_showing) leaving->setVisible(false);
    }
    while (getStoreItemPosition(*row.front()) >= _itemWidthStep) {
        const Ref<GlimElement> entering = row.back();
        entering->setX(row.front()->x() - _itemWidthStep);
        _storeItemContainer->addChildAt(entering, 0);
        if (_animating && _showing) entering->setVisible(true);
    }
    for (const auto& entry : entries()) poseEntry(*entry, entry == row.front() ? std::min(1.0, leadingScale()) : 1);
}

void StoreInHoleBottom_v2::showPowerup(int powerupID, const Callback<>& onComplete) {
    scrollToPowerup(getStoreItem(powerupID), onComplete);
}

void StoreInHoleBottom_v2::scrollToPowerup(const Ref<StoreInHoleItemBase>& item, const Callback<>& onComplete,
                                           bool scrollClockwise, bool useDirection) {
    if (_scrolling || !_showing || !item || _containerWidth == 0) return onComplete();
    // Ends a slide that is still bringing the row in. Its callback may start a scroll of its own.
    TouchScroll::StopAutoScroll(_scrollContainer);
    if (_scrolling) return onComplete();
    onCardSnapComplete();
    setInteractive(false);
    _scrolling = true;
    enableScroll(false);

    const double leftward = iconWidth() - item->x();
    const double rightward = leftward + _containerWidth;
    const bool goLeft = useDirection ? !scrollClockwise : std::abs(leftward) < std::abs(rightward);
    const double target = goLeft ? leftward : rightward;
    const Callback<> onEnd{this, [this, done = onComplete.retained()] {
                               setInteractive(true);
                               _scrolling = false;
                               enableScroll(true);
                               done();
                           }};
    TouchScroll::AutoScrollContentTo(_scrollContainer, target, std::abs(target) / _containerWidth * MAX_SCROLL_TIME,
                                     true, onEnd);
}

void StoreInHoleBottom_v2::scrollToRecentPowerup(int recentToHole, const Callback<>& onComplete) {
    Ref<StoreInHoleItemBase> recent;
    for (const auto& entry : entries()) {
        const int hole = entry->unlocksAt();
        if ((recentToHole < 0 || hole <= recentToHole) && hole > (recent ? recent->unlocksAt() : 0)) recent = entry;
    }
    scrollToPowerup(recent, onComplete, false, true);
}
