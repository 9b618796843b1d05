/*
 * Carries out what a hazard does when its card is played, cleared in place or run out of time.
 * playHazard() handles a play and removeHazard() a clearing; water and sand share unlockCards(),
 * which opens the cards they hold. Rough takes the top discard, finds a replacement for it and
 * throws a copy at the card. Crabgrass goes from convertCardToCrabgrass() through the countdown to
 * triggerCrabgrass(), which turns it rough and later lets the board spread it. Several steps run
 * after a delay, so they check the card's state again first.
 */
#include "pelmo/table/hazards/Hazard.h"

#include "base/SeededRand.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/FlipOver.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/hazards/HazardEffects.h"
#include "pelmo/table/hazards/RoughFlight.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace Hazard {
namespace {

// Seconds from a crabgrass card's 0 until it turns rough, and from then until it spreads.
constexpr double TRIGGER_DELAY = 0.5;
constexpr double SPREAD_DELAY = 0.8;
// Played crabgrass bounces and rests before it flies.
constexpr double BOUNCE_SCALE = 1.25;
constexpr double BOUNCE_TIME = 0.3;
constexpr double REST_TIME = 0.4;

// Empty once the board is gone; the functions here that use it directly need a board in play.
Ref<GameBoard> board() {
    return GameBoard::Singleton.lock();
}

// ---- Water and sand

void showBurst(HazardKind kind, const Ref<GameCard>& card) {
    if (kind == WATER) {
        startWaterAnimation(card);
    } else {
        startSandAnimation(card);
    }
}

void clearSandUnder(const GameCard& card) {
    for (const auto& covered : card.Covering) {
        // The exchange clears the mark and reports its old value, so only cards that had sand are
        // redrawn.
        if (std::exchange(covered->IsSandTrap, false)) covered->setCardImage();
    }
}

void reveal(const Ref<GameCard>& card) {
    if (card->CoverCount == 0) board()->setCardClickable(card);
    if (card->Facedown) return card->setCardImage();
    // A card that was face up is put face down first, so that the flip has a back to turn from.
    card->Facedown = true;
    FlipOver::flipCard(card);
}

// Gives the cards that this has opened.
CardList unlockCards(const Ref<GameCard>& lock, bool animate) {
    if (animate) {
        showBurst(lock->HazardType, lock);
        SoundEffects::play(lock->HazardType == WATER ? SoundEffects::PowerupAntihazardWater
                                                     : SoundEffects::PowerupAntihazardSand);
    }
    CardList opened;
    for (const auto& card : GameCard::cardsIn(*board()->CardHolder)) {
        // The last test also does the work: removeHazardLock() is reached only for locked cards
        // off the discard pile, and where it gives false the card is not revealed.
        if (card->IsDiscard || !card->isLocked() || !card->removeHazardLock(lock)) continue;
        reveal(card);
        if (animate && card->CoverCount == 0) showBurst(lock->HazardType, card);
        opened.push_back(card);
    }
    return opened;
}

// ---- Rough

Ref<GameCard> takeTopDiscard(GameBoard& table) {
    // An empty pile still has to supply something to throw, so a random card stands in for it.
    if (table.PlayedPile.empty()) return GameCard::getRandomCard(*table.PlayRand);
    const Ref<GameCard> card = table.PlayedPile.back();
    table.PlayedPile.pop_back();
    SpinArc::stopSpinArc(card);
    card->removeFromParent();
    for (auto* holder :
         {&table.VisibleDiscard, &table.VisibleDiscard2, &table.CurrentDiscard, &table.CurrentDiscard2}) {
        // Clears whichever of the four references still name this card; replaceLostDiscard() then
        // chooses a new current discard.
        if (*holder == card) holder->reset();
    }
    return card;
}

void replaceLostDiscard(GameBoard& table, bool leftDiscard) {
    Ref<GameCard> next = table.newestPlayedCard(leftDiscard);
    // The left pile may stay empty. The other one may not, and the steps below fill it.
    if (!next && leftDiscard) return;
    if (!next && GameSettings::ForceDrawOnHazardClear) {
        // Set before the draw that it is meant for.
        table.NextDiscardIsFree = true;
        table.drawDiscard(false, false);
        return;
    }
    if (!next) {
        // Joins the pile and is marked as played, so that later steps treat it like any other
        // discard.
        next = table.PlayedPile.emplace_back(GameCard::getRandomCard(*table.PlayRand));
        next->IsDiscard = next->IsPlayed = true;
        next->setClickable(false);
    }
    (leftDiscard ? table.CurrentDiscard2 : table.CurrentDiscard) = next;
    table.showDiscardAgain(next, GameBoard::NEWEST_DISCARD, leftDiscard);
    (leftDiscard ? table.VisibleDiscard2Index : table.VisibleDiscardIndex) = table.NumDiscarded - 2;
}

void playRough(const Ref<GameCard>& card, bool costsDiscard) {
    const Ref<GameBoard> table = board();
    card->removeHazard();
    table->Minilog->removeRough(1);
    SoundEffects::play(SoundEffects::PlayRoughCard);
    // A helper or power-up clears the rough without a throw.
    if (!costsDiscard) {
        startRoughAnimation(card);
        return;
    }

    const Ref<GameCard> lost = takeTopDiscard(*table);
    const bool leftDiscard = table->DoubleDeal && lost->IsLeftDiscard;
    // The side was read just above, because this wipes the flag it depends on.
    lost->IsDiscard = lost->IsLeftDiscard = false;
    replaceLostDiscard(*table, leftDiscard);
    // A copy flies, because the card itself may still be in the flip that draws it.
    make<RoughFlight>(make<GameCard>(lost->Value, lost->Suit), card);
}

} // namespace

int HazardTypeToTutorial(HazardKind kind) {
    // Indexed by the numeric value of the kind, so the entries must keep the enum's order, and a
    // new kind needs an entry of its own.
    constexpr int SEEN_FLAGS[] = {0, 18, 17, 16, 19};
    return SEEN_FLAGS[static_cast<int>(kind)];
}

bool playHazard(const Ref<GameCard>& card, const Ref<GameCard>& powerup) {
    switch (card->HazardType) {
    // A `powerup` card with Value 0 counts as none: with it, or with no card at all, the discard
    // is lost.
    case ROUGH: playRough(card, !powerup || powerup->Value == 0); return false;
    case WATER:
    case SANDWEDGE: unlockCards(card, true); break;
    case CRABGRASS:
        // The card keeps its crabgrass type here; sendToDiscard() looks for it to choose the
        // bounce and then removes it.
        startCrabgrassAnimation(card);
        SoundEffects::play(SoundEffects::PowerupAntihazardRough);
        break;
    case HazardKind::None: break;
    }
    return true;
}

void removeHazard(const Ref<GameCard>& card, bool animate) {
    switch (card->HazardType) {
    case ROUGH:
        if (animate) startRoughAnimation(card);
        break;
    case WATER: unlockCards(card, animate); break;
    case SANDWEDGE:
        // Cards freed from sand may lie on others that are drawn as sandy, so those are cleaned as
        // well, animated or not.
        for (const auto& opened : unlockCards(card, animate)) clearSandUnder(*opened);
        break;
    case CRABGRASS:
        if (animate) startCrabgrassAnimation(card);
        board()->removeCrabgrassCard(card);
        break;
    case HazardKind::None: break;
    }
    // This must follow the switch, because unlockCards() still reads the type of the lock.
    card->removeHazard();
    card->setCardImage();
}

void sendToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& table, int discardIndex, double discardX,
                   double discardY, bool leftDiscard) {
    // Marked at once, though the flight may start later: `fly` gives up if the mark has been taken
    // away by then.
    card->setDiscarded(true, leftDiscard);
    const Callback<> fly = [=] {
        // During a crabgrass card's rest, rough may have taken it off the pile or uncovered it there.
        if (!card->IsDiscard || card->parent() == table->DrawArea.get()) return;
        SpinArc::spinArcToDiscard(card, table, discardIndex, discardX, discardY, leftDiscard,
                                  SpinArc::igniteInVaveMode(card, table));
    };
    if (card->HazardType != CRABGRASS) return fly();

    table->StageEffects->addChild(card);
    // The type is dropped before the bounce, so the card already shows its plain face while it
    // waits.
    card->removeHazard();
    card->setCardImage();
    GenericEaser::scaleBounce(card, BOUNCE_SCALE, BOUNCE_TIME, [fly] { TimeMan::callAfter(fly, REST_TIME); });
}

void convertCardToCrabgrass(const Ref<GameCard>& card) {
    if (!card) return;
    card->HazardType = CRABGRASS;
    card->HazardTimer = CRABGRASS_STARTING_TIMER;
    card->setCardImage();
    board()->addCrabgrassCard(card);
}

void decrementCrabgrassCounter(const Ref<GameCard>& card) {
    // A card lying face down does not count down.
    if (card->Facedown) return;
    card->decrementHazardTimer();
    if (card->HazardTimer > 0) return;

    // `card` may be an entry of the list that it is about to leave.
    const Ref<GameCard> expired = card;
    board()->removeCrabgrassCard(expired);
    // Blocks the card during the 0.5 seconds until triggerCrabgrass(), which makes it clickable
    // again.
    expired->setClickable(false);
    TimeMan::callAfter([expired] { triggerCrabgrass(expired); }, TRIGGER_DELAY);
}

void triggerCrabgrass(const Ref<GameCard>& card) {
    // A helper card or a power-up may have cleared the card, or only its crabgrass, since it ran out.
    if (card->IsPlayed) return;
    // Comes before the test of the type, because a card that lost its crabgrass during the delay
    // was blocked too and would otherwise stay so.
    if (card->CoverCount == 0 && !card->isLocked()) card->setClickable(true);
    if (card->HazardType != CRABGRASS) return;

    card->HazardType = ROUGH;
    card->setCardImage();
    startTriggerAnimation(card);
    // The spread comes 0.8 seconds after the change to rough, about 1.3 seconds after the counter
    // reached 0.
    TimeMan::callAfter([card] { board()->explodeCrabgrassCard(card); }, SPREAD_DELAY);
    // After a countdown the card has already left the list; this covers a direct call.
    board()->removeCrabgrassCard(card);
}

} // namespace Hazard
