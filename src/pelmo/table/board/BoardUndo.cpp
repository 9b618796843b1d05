// Taking back the last move: a draw, or the play of a plain card.
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/rules/Scoring.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/FlipToDiscard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {
constexpr double TURN_BACK_TIME = 0.1;
}

bool GameBoard::canRudorodaLastCard() const {
    // With the tableau empty, the end of the stroke is already on its way.
    if (CardsOnBoard == 0) return false;
    return LastCard && (LastCard == DrawButton || LastCard == CurrentDiscard || LastCard == CurrentDiscard2);
}

Ref<GameCard> GameBoard::getNextPlayedCard(bool leftDraw) const {
    return newestPlayedCard(leftDraw, leftDraw ? VisibleDiscard2 : VisibleDiscard);
}

Ref<GameCard> GameBoard::newestPlayedCard(bool leftDiscard, const Ref<GameCard>& except) const {
    const auto found = std::find_if(PlayedPile.rbegin(), PlayedPile.rend(), [&](const Ref<GameCard>& card) {
        return card != except && (!DoubleDeal || card->IsLeftDiscard == leftDiscard);
    });
    return found == PlayedPile.rend() ? nullptr : *found;
}

void GameBoard::rudorodaLastCard() {
    if (!canRudorodaLastCard() || !LastCardClone || PlayedPile.empty()) return;
    const Ref<GameCard> undone = std::exchange(LastCard, {});
    const Ref<GameCard> copy = std::exchange(LastCardClone, {});
    if (undone == DrawButton) {
        undoDraw();
    } else {
        undoPlay(undone, copy);
    }

    FlawlessMode::rudoroda();
    if (Holechallenge) {
        if (!undone->isJoker()) Holechallenge->cardRudoroda(undone);
        if (Holechallenge->challengeCriteriaCanBeMet()) ChallengeFailedDialogShown = false;
    }
    GreatShot->cardRudoroda(undone);
}

void GameBoard::undoDraw() {
    for (const bool leftDiscard : {true, false}) {
        const Ref<GameCard> card = leftDiscard ? CurrentDiscard2 : CurrentDiscard;
        if (!card || (leftDiscard && !DoubleDeal)) continue;
        setDrawClickable(false);
        FlipToDiscard::flipCardToDraw(card, this, NumDiscarded, DoubleDeal ? DOUBLEDRAW_X : DRAW_X,
                                      discardX(leftDiscard), leftDiscard);
        if (!leftDiscard) closeHoleFailMini();
        takeOffPile(card, leftDiscard);
    }
}

void GameBoard::undoPlay(const Ref<GameCard>& played, const Ref<GameCard>& copy) {
    SpinArc::stopSpinArc(played);
    takeOffPile(played, played != CurrentDiscard);
    played->removeFromParent();
    replaceCard(copy);
    flyBackToTableau(copy, *played);

    Longdrive->subtractDrive();
    const Scoring::Situation table = scoringSituation();
    Score->addPoints(-(Scoring::getShotPoints(table) + Scoring::getClearStackPoints(table, !copy->Covering.empty()) +
                       Scoring::getClearTableauPoints(table)));
    SoundEffects::play(SoundEffects::UseRudoroda);
}

// The card under it becomes that pile's discard.
void GameBoard::takeOffPile(const Ref<GameCard>& card, bool leftDiscard) {
    std::erase(PlayedPile, card);
    card->IsDiscard = false;

    const Ref<GameCard> next = newestPlayedCard(leftDiscard);
    const int position = next ? static_cast<int>(std::ranges::find(PlayedPile, next) - PlayedPile.begin()) : 0;
    (leftDiscard ? CurrentDiscard2 : CurrentDiscard) = next;
    (leftDiscard ? VisibleDiscard2Index : VisibleDiscardIndex) = position;
    if (!next) return;
    showDiscardAgain(next, position + 1, leftDiscard);
}

void GameBoard::showDiscardAgain(const Ref<GameCard>& card, int indexPos, bool leftDiscard) {
    SpinArc::stopSpinArc(card);
    card->setRotation(0);
    card->setCardImage();
    setVisibleDiscard(card, indexPos, leftDiscard);
}

void GameBoard::flyBackToTableau(const Ref<GameCard>& card, const GameCard& from) {
    const Point home = card->position();
    const double rotation = card->getRotationSaved() ? card->getOriginalRotation() : card->rotation();

    CardEffects->addChild(card);
    card->setPosition(from.position());
    card->setScale(from.scaleX(), from.scaleY());
    card->setRotation(from.rotation());
    card->setAlpha(from.alpha());

    const auto onArrival = [this, card, rotation] {
        if (card->IsPlayed && card->IsDiscard) return;
        if (card->IsPlayed || GameOver || card->isJoker()) return card->removeFromParent();
        CardHolder->addChild(card);
        GenericEaser::ease(card, TURN_BACK_TIME)->addRotation(card->rotation(), rotation);
        card->setClickable(true);
    };
    // Full size, whatever the copy has: a card may be played in the middle of the flip that shows it.
    ObjectSpinArc::arcTo(card, home.x, home.y, 1, 1, 1, {this, onArrival});
}
