/*
 * Narrows a card to nothing and widens it again from a frame listener, changing its side around
 * the narrowest point.
 */
#include "pelmo/table/cards/FlipOver.h"

#include "pelmo/effects/Elapsed.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/Curves.h"

#include <cmath>
#include <numbers>

void FlipOver::flipCard(const Ref<GameCard>& card) {
    make<FlipOver>(card);
}

FlipOver::FlipOver(const Ref<GameCard>& card)
    : _card(card) {
    // Inverted here and again half-way, together with Facedown. So Facedown != FlipPending tells
    // at any moment which side the card will end on, and setClickable reads it that way.
    _card->FlipPending = !_card->FlipPending;
    _frames = TimeMan::frameListen({this, &FlipOver::onFrameUpdate});
}

void FlipOver::onFrameUpdate(const UpdateEvent& event) {
    _time = advanceWithin(_time, event.UpdateIdealDelta, FLIP_TIME);
    const double turned = Sine().ease(_time / FLIP_TIME);
    if (turned >= 0.5 && !std::exchange(_flipped, true)) {
        _card->FlipPending = !_card->FlipPending;
        _card->Facedown = !_card->Facedown;
        _card->setCardImage();
    }
    _card->setScaleX(std::abs(std::cos(std::numbers::pi * turned)));
    if (_time == FLIP_TIME) _frames.reset();
}
