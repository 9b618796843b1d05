// The power-up that turns every black card red, and every red card black.
#include "pelmo/table/powerups/Flipside.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Seconds, for two half turns.
constexpr double FLIP_TIME = 0.4;
// A share of the card's own width: at a scale of 0.8 it narrows to 0.04.
constexpr double EDGE_ON = 0.05;

// Asked twice, when the targets are collected and again at the flip, since the tableau may have
// changed in between.
bool canFlip(const GameCard& card) {
    return !card.Facedown && card.Suit != SUIT_BONUS && card.HazardType != Hazard::SANDWEDGE && !card.isLocked() &&
           !card.isHorseshoe();
}

// Narrows the card, redraws it as it is by then, and widens it again.
void halfTurn(const Ref<GameCard>& card, const Callback<>& onEdge, const Callback<>& onDone) {
    // The width is captured now, because by the time this runs the card has shrunk to a twentieth
    // of it.
    const auto widen = [card, onEdge, onDone, width = card->scaleX()] {
        onEdge();
        card->setCardImage();
        GenericEaser::scaleTo(card, width, card->scaleY(), FLIP_TIME / 4, {}, onDone);
    };
    GenericEaser::scaleTo(card, card->scaleX() * EDGE_ON, card->scaleY(), FLIP_TIME / 4, {}, widen);
}

void flip(const Ref<GameCard>& card) {
    const auto showBack = [card] { card->Facedown = true; };
    const auto showFace = [card] {
        card->Facedown = false;
        card->Suit = Flipside::getFlippedSuit(card->Suit);
    };
    // Whether it took taps is read before the next line turns them off. A card that became
    // Clickable during the flip takes them afterwards too.
    const auto end = [card, tookTaps = card->interactive()] { card->setInteractive(tookTaps || card->Clickable); };
    card->setInteractive(false);
    // The first half turn ends on the back, and its completion starts the second, which shows the
    // new suit.
    halfTurn(card, showBack, [=] { halfTurn(card, showFace, end); });
}

} // namespace

// Two flips bring back the colour but not the suit: clubs become diamonds, then spades. It takes
// four to return to clubs.
int Flipside::getFlippedSuit(int suit) {
    switch (suit) {
    case SUIT_CLUBS: return SUIT_DIAMONDS;
    case SUIT_DIAMONDS: return SUIT_SPADES;
    case SUIT_SPADES: return SUIT_HEARTS;
    case SUIT_HEARTS: return SUIT_CLUBS;
    default: return suit;
    }
}

Flipside::Flipside()
    : PremiumPowerupBase(PremiumItems::ITEMID_FLIPSIDE) {
    collectTargets(&canFlip);
}

void Flipside::arm() {
    showPreview(make<FlipSuitChangeAnimation>(_objects, _disabledObjs));
    // Any tap on the table will do, so the mask goes up even when a unit is held. If start() has
    // raised it already, this changes nothing.
    setClickMask();
}

void Flipside::usePowerup(const Ref<GameCard>&) {
    // The flip waits for the preview to end and then for the pauser's call. The target lists are
    // empty by then, so flipCards() goes through the tableau afresh.
    endPreview({this, [this] { board()->PowerupPauser->setCallback({this, &Flipside::flipCards}); }});
}

void Flipside::flipCards() {
    SoundEffects::play(SoundEffects::PowerupFlipside);
    for (const auto& card : board()->tableauCards()) {
        if (canFlip(*card)) flip(card);
    }
    // Each flip is four tweens of 0.1 s, one after the other, so this falls due as they end.
    TimeMan::callAfter({this, &Flipside::finish}, FLIP_TIME);
}
