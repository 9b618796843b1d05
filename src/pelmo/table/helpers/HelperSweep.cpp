/*
 * Finds and clears the cards that a moving zone touches. A subclass moves its zone and calls scan
 * on each frame, and hitCard deals with what the zone reaches. The set of spared cards lasts as
 * long as the action, so a card put there is not hit later.
 */
#include "pelmo/table/helpers/HelperSweep.h"

#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/hazards/Hazard.h"
#include "zeph/AppBase.h"

namespace {
constexpr double THROW_DISTANCE = 300;
}

HelperSweep::HelperSweep(const Ref<GameCard>& helper, double radius, int perkType, int MiniLog::*cleared)
    : Board(GameBoard::Singleton.lock())
    , Helper(helper)
    , MaxRadius(radius)
    , _cleared(cleared) {
    if (const auto& perks = Board->CurrentActivePerksBuffs)
        MaxRadius *= PerkBuffManager::getPerkBuffFactor(&*perks, perkType);
}

void HelperSweep::scan() {
    // The subclasses keep moving after the game ends; only their hits stop here.
    if (Board->GameOver || Board->givenUp()) return;
    for (const auto& card : GameCard::cardsIn(*Board->CardHolder)) {
        if (!card->IsPlayed && card->CoverCount == 0 && !_safeCards.contains(card) && reaches(*card)) hitCard(card);
    }
}

void HelperSweep::hitCard(const Ref<GameCard>& card) {
    // This has to precede the play: the cards beneath must be in the set before they are
    // uncovered, or the same scan could take them.
    beforeHit(*card);
    if (card->isLocked() || (card->hasHazard() && !Hazard::playHazard(card, Helper))) {
        // A card that withstands the hit is not tried again on the next frame, and it is not
        // counted.
        _safeCards.insert(card);
        return;
    }
    if (card->Suit == SUIT_BONUS) {
        Board->playBonusCard(card);
    } else {
        Board->helperPlayCard(card);
        throwOff(card);
    }
    ++(*Board->Minilog.*_cleared);
}

void HelperSweep::spareCardsUnder(const GameCard& card) {
    _safeCards.insert(card.Covering.begin(), card.Covering.end());
}

void HelperSweep::throwAwayFrom(const Ref<GameCard>& card, double x) const {
    // With x at 350, a card at 400 flies to 700 and one at 300 to 0; a card exactly at x goes
    // left.
    SpinArc::arcTo(card, Board, card->x() + (card->x() > x ? THROW_DISTANCE : -THROW_DISTANCE), AppBase::ScreenHeight);
}
