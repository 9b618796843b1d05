/*
 * Keeps a card's state in public fields and redraws the picture through setCardImage when a method
 * here changes what it shows. Questions of play are passed to LegalMoves as plain values, and taps
 * go to the board that MyBoard points to. Cards refer to one another directly: strongly to those
 * they lie on, weakly to those that lock them. setClickable ties in with FlipOver and ConvertCard,
 * which change the same card over time.
 */
#include "pelmo/table/cards/GameCard.h"

#include "base/SeededRand.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/LegalMoves.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/FlipOver.h"
#include "pelmo/table/hazards/Hazard.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <algorithm>

namespace {

std::string rankName(int value) {
    switch (value) {
    case 1: return "Ace (1)";
    case 11: return "Jack (11)";
    case 12: return "Queen (12)";
    case 13: return "King (13)";
    default: return std::to_string(value);
    }
}

LegalMoves::Candidate candidateOf(const GameCard& card) {
    return {{card.Value, card.Suit}, card.isLocked(), card.HazardType == Hazard::SANDWEDGE};
}

// An empty pile is like a power-up card: no rank fits on it.
CardValue faceOf(const Ref<GameCard>& discard) {
    return discard ? CardValue{discard->Value, discard->Suit} : CardValue{0, SUIT_POWERUP};
}

} // namespace

GameCard::GameCard(int value, int suit)
    : Suit(suit)
    , Value(value) {
    validate();
    // Drawn with the fields at their defaults, so code that fills them in afterwards has to call
    // setCardImage again, as fromDealt does.
    setCardImage();
}

Ref<GameCard> GameCard::getRandomCard(SeededRand& generator) {
    const CardValue face = randomPlayingCard(generator);
    return make<GameCard>(face.Value, face.Suit);
}

Ref<GameCard> GameCard::cloneCard(const Ref<GameCard>& card) {
    if (!card) return {};
    const auto clone = make<GameCard>(card->Value, card->Suit);
    clone->setPosition(card->position());
    clone->setAlpha(card->alpha());
    clone->setRotation(card->rotation());
    clone->setScale(card->scaleX(), card->scaleY());
    // The clone points to the same cards as the original, but nothing is linked back: other cards'
    // Covering and LockedByHazards still name the original.
    clone->Covering = card->Covering;
    // FlipPending is not copied, as no flip runs on the clone. A card copied in mid-flip keeps the
    // side it has at that moment.
    clone->Facedown = card->Facedown;
    clone->StartedFacedown = card->StartedFacedown;
    clone->CoverCount = card->CoverCount;
    clone->MyBoard = card->MyBoard;
    clone->HazardType = card->HazardType;
    clone->HazardTimer = card->HazardTimer;
    clone->IsPlayed = card->IsPlayed;
    clone->IsDiscard = card->IsDiscard;
    clone->IsLeftDiscard = card->IsLeftDiscard;
    clone->Clickable = card->Clickable;
    clone->Shown = card->Shown;
    clone->IsSandTrap = card->IsSandTrap;
    clone->LockedByHazards = card->LockedByHazards;
    clone->_originalRotation = card->_originalRotation;
    clone->_horseshoe = card->_horseshoe;
    return clone;
}

std::vector<Ref<GameCard>> GameCard::fromDealt(const std::vector<DealtCard>& dealt) {
    std::vector<Ref<GameCard>> cards;
    for (const DealtCard& plain : dealt) {
        const auto card = cards.emplace_back(make<GameCard>(plain.Value, plain.Suit));
        card->setPosition(plain.x, plain.y);
        card->setRotation(plain.rotation);
        card->setOriginalRotation(plain.rotation);
        card->Facedown = card->StartedFacedown = plain.Facedown;
        card->CoverCount = plain.CoverCount;
        card->IsSandTrap = plain.IsSandTrap;
        card->HazardType = plain.HazardType;
        if (plain.HazardType == Hazard::CRABGRASS) card->HazardTimer = Hazard::CRABGRASS_STARTING_TIMER;
    }
    // A second pass, because the links are indices into the same list and may name a card further
    // on: card 0 can refer to card 5 only once both exist. An index has to be below the number of
    // dealt cards.
    for (size_t index = 0; index < dealt.size(); ++index) {
        for (const size_t covered : dealt[index].Covering) cards[index]->Covering.push_back(cards[covered]);
        const auto& dealtLocks = dealt[index].LockedByHazards;
        // Absent and empty differ: restoreHazardLock ignores a card without a list, but adds to an
        // empty one.
        if (!dealtLocks) continue;
        auto& locks = cards[index]->LockedByHazards.emplace();
        for (const size_t lock : *dealtLocks) locks.emplace_back(cards[lock]);
    }
    for (const auto& card : cards) card->setCardImage();
    return cards;
}

std::vector<Ref<GameCard>> GameCard::cardsIn(const GlimElementContainer& container) {
    std::vector<Ref<GameCard>> cards;
    for (const auto& child : container.children()) {
        if (const auto card = child.as<GameCard>()) cards.push_back(card);
    }
    return cards;
}

// Reports a bad value without changing it. A bonus card of value 9, for one, is over the maximum
// of 8. Playing suits and the back of suit 0 are not checked.
void GameCard::validate() const {
    if (Suit == SUIT_BONUS && (Value < 1 || Value > BONUS_PREMIUM_MAX)) Console::error("Invalid bonus card created!");
    if (Suit == SUIT_POWERUP && !PremiumItems::getItem(Value)) Console::error("Invalid powerup card created");
}

void GameCard::setValue(int value, int suit) {
    Value = value;
    // So setValue(12) on a heart makes it the queen of hearts, and a card cannot be turned into a
    // suit 0 back this way.
    if (suit != 0) Suit = suit;
    validate();
    setCardImage();
}

void GameCard::setDiscarded(bool discarded, bool leftDiscard) {
    // Set whatever the arguments are, so a card taken off the discard pile still counts as seen.
    Shown = true;
    IsDiscard = discarded;
    // The left flag cannot stand without the discard flag: (false, true) clears both.
    IsLeftDiscard = discarded && leftDiscard;
    setCardImage();
}

void GameCard::setClickable(bool clickable) {
    // A second flip on top of a running one would leave the card face down for good.
    const bool endsFacedown = Facedown != FlipPending;
    if (clickable && endsFacedown) {
        // Comes before the flip, so that the card turns up with its new value and a later wipe
        // cannot set Facedown in the middle of the turn. The conversion's completion runs inside
        // this call.
        ConvertCard::stopConvert(this, true);
        FlipOver::flipCard(this);
    }
    if (clickable) {
        _taps = addEventListener(MouseEvent::MOUSE_DOWN, {this, &GameCard::onClicked});
    } else {
        _taps.reset();
    }
    setInteractive(clickable);
    Clickable = clickable;
}

void GameCard::onClicked() {
    if (MyBoard) MyBoard->cardClicked(this);
}

bool GameCard::isPlayableOn(const Ref<GameCard>& discard) const {
    return LegalMoves::isPlayableOn(candidateOf(*this), faceOf(discard));
}

bool GameCard::isOneAway(const Ref<GameCard>& discard) const {
    return LegalMoves::isOneAway(candidateOf(*this), faceOf(discard));
}

void GameCard::shake() {
    Shaking = Shake::shake(this);
}

void GameCard::setHorseshoe(bool horseshoe) {
    _horseshoe = horseshoe;
    setCardImage();
}

bool GameCard::removeHazardLock(const Ref<GameCard>& lock) {
    if (!LockedByHazards) return true;
    // Noted only when a lock was really removed and the board is keeping a list. With locks A and
    // B, removing A is noted and returns false; removing B is noted and returns true.
    if (std::erase(*LockedByHazards, WeakRef<GameCard>(lock)) > 0 && MyBoard) {
        if (auto& unlocks = MyBoard->LastCardHazardUnlocks) unlocks->push_back(this);
    }
    return LockedByHazards->empty();
}

void GameCard::restoreHazardLock(const Ref<GameCard>& lock) {
    if (!LockedByHazards) return;
    // Tested before the lock is added, since isLocked would be true afterwards. A card that is
    // covered or already locked is left as it is.
    if (!isLocked() && CoverCount == 0 && MyBoard) MyBoard->setCardClickable(this, false);
    LockedByHazards->emplace_back(lock);
}

std::string GameCard::toString() const {
    static constexpr const char* SUIT_NAMES[] = {"Clubs", "Spades", "Diamonds", "Hearts"};
    if (!hasPlayingSuit()) return "Bonus Card " + rankName(Value);
    // The names follow the order of the suit constants from SUIT_CLUBS on, and the check above
    // keeps the index between 0 and 3.
    return rankName(Value) + " of " + SUIT_NAMES[Suit - SUIT_CLUBS];
}
