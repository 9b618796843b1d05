// Lifting elements above a darkened table, and putting them back.
#include "pelmo/table/tutorials/Spotlight.h"

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr double DARKNESS = 0.4;
constexpr double FADE_SECONDS = 0.3;

} // namespace

Spotlight::Spotlight(std::vector<Ref<GlimElement>> elements)
    : _elements(std::move(elements)) {}

void Spotlight::turnOn() {
    // Leaving before the darkness is made also turns the later turnOff into a call that does
    // nothing.
    if (_elements.empty() || !TolvanePelmo::CurrentBoard) return;
    GlimElementContainer& table = *TolvanePelmo::CurrentBoard->CardStage;
    // Added before the lift: each child goes on top, so the darkness covers the table and the
    // lifted elements then cover the darkness.
    _darkenRect = table.addChild(make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0x000000));
    _darkenRect->setName("darkening");
    _darkenRect->setX(AppBase::VisibleOffset);
    _fadeIn = GenericEaser::ease(_darkenRect, FADE_SECONDS)->addProp("alpha", 0, DARKNESS);
    lift();
    _refits = TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, [this] { refit(); });
}

void Spotlight::lift() {
    GlimElementContainer& table = *TolvanePelmo::CurrentBoard->CardStage;
    for (const auto& element : _elements) {
        const Ref<GlimElementContainer> parent = element->parent();
        if (!parent) continue;
        const Point scale{element->scaleX(), element->scaleY()};
        // Each index is taken with the elements before it already gone, so going backwards restores the very order.
        _lifted.push_back({element, parent, parent->getChildIndex(element), element->position(), scale});
        // Leads from the parent's coordinates to the table's. Under a parent at the table's origin
        // but at scale 2, an element at (10, 5) with scale 0.5 moves to (20, 10) with scale 1.
        const Matrix toTable = table.globalToLocalTransform() * parent->localToGlobalTransform();
        element->setPosition(toTable.transform(element->position()));
        element->setScale(scale.x * toTable.a, scale.y * toTable.d);
        table.addChild(element);
    }
}

void Spotlight::putBack() {
    // Two neighbours at 3 and 4 were both noted at 3, the second having slid down. Going
    // backwards, the second returns to 3, and the first then pushes it to 4.
    for (const auto& [element, parent, index, position, scale] : _lifted | std::views::reverse) {
        // An element that has left the darkness's container was moved by something else and is
        // left alone. The test reads the darkness, so this must run while that is still in place.
        if (!parent || element->parent() != _darkenRect->parent()) continue;
        // The parent may have lost children meanwhile, so the index is held within its present
        // count.
        parent->addChildAt(element, std::min(index, parent->numChildren()));
        element->setPosition(position);
        element->setScale(scale.x, scale.y);
    }
    _lifted.clear();
}

void Spotlight::refit() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (!_darkenRect || !board) return;
    _darkenRect->setX(AppBase::VisibleOffset);
    _darkenRect->setScaleX(static_cast<double>(AppBase::VisibleWidth) / _darkenRect.as<GlimRect>()->width());
    // The table lays out what lies on it again, and the lifted ones among it.
    putBack();
    board->refitTable();
    // Lifting anew notes the new positions, so a later putBack returns the elements to the new
    // layout.
    lift();
}

void Spotlight::turnOff() {
    if (!_darkenRect) return;
    _refits.reset();
    // Must come before the darkness is taken out of its field, which putBack reads.
    putBack();
    const auto darkening = std::exchange(_darkenRect, {});
    // Otherwise both fades could work on the same alpha.
    if (_fadeIn) _fadeIn->terminate();
    // A quick player's next tap is meant for a card.
    darkening->setInteractive(false);
    GenericEaser::fadeOut(darkening, FADE_SECONDS, {}, true);
}
