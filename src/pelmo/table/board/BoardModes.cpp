// The board's side of vave, flawless and Pelmo mode, the double deal, and the rewards of streaks and objectives.
#include "base/SeededRand.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "platform/Clock.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double CONVERT_TIME = 0.5;
// The double deal's entrance goes in beats of this many seconds, and shows both discards at this height.
constexpr double BEAT = 0.5;
constexpr double LIFTED_Y = AppBase::ScreenHeight / 2.0;

// The list must not be empty. An iterator is returned instead of the element, so the caller can
// also erase what was picked.
template <class Element>
auto pickRandom(SeededRand& generator, const std::vector<Element>& list) {
    return list.begin() + static_cast<ptrdiff_t>(generator.randUint(static_cast<uint32_t>(list.size())));
}

// ---- Pelmo mode

void schedulePelmoCheck(GameBoard& board) {
    const auto check = [&board] {
        // Asked again after the delay, since either mode may have ended in the meantime. Pelmo
        // mode starts only if both are still on.
        if (!board.flawlessMode() || !board.vaveMode()) return;
        board.Minilog->startPelmo(platform::Clock::milliseconds());
        board.GameEffects->startPelmoMode();
        board.PelmoMode = true;
    };
    TimeMan::callAfter({&board, check}, GameBoard::PELMO_MODE_DELAY);
}

// Does nothing outside Pelmo mode, so the end of flawless and the end of vave can both call it
// without knowing which came first.
void endPelmo(GameBoard& board) {
    if (!board.PelmoMode) return;
    board.Minilog->endPelmo(platform::Clock::milliseconds());
    board.PelmoMode = false;
    board.GameEffects->endPelmoMode();
}

// ---- The double deal's entrance

Callback<> stepOf(GameBoard& board, void (*step)(GameBoard&)) {
    // Binds a plain function to the board, in the form that the easers and the scheduler take as a
    // callback.
    return {&board, [&board, step] { step(board); }};
}

void arrangePiles(GameBoard& board, bool doubleDeal) {
    board.DoubleDeal = doubleDeal;
    const double drawX = doubleDeal ? GameBoard::DOUBLEDRAW_X : GameBoard::DRAW_X;
    // The button moves by the same distance as its container, so the container's old position must
    // be read before it changes. With the container going from 100 to 60, a button at 110 lands at
    // 70; if the container is already in place, the button stays.
    board.DrawButton->setX(board.DrawButton->x() + drawX - board.DrawButtonContainer->x());
    board.DrawButtonContainer->setX(drawX);
    board.cardFrame()->setCardCount(doubleDeal ? 3 : 2);
    board.GreatShot->setDoubleDeal(doubleDeal);
}

// The last step of the entrance and the counterpart of the pause in enableDoubleDeal(). Every
// branch of the chain has to arrive here, or the clock would stand still.
void resumePlay(GameBoard& board) {
    board.TimeKeeper->unpause();
    board.DoubleDealDarken->setVisible(false);
}

void liftDarkness(GameBoard& board) {
    if (Background::Singleton) Background::Singleton->undarken();
    FlawlessMode::setSuperFlawlessAnimating(false);
    GenericEaser::fadeOut(board.DoubleDealDarken, BEAT, stepOf(board, resumePlay));
}

void dropBothDiscards(GameBoard& board) {
    const auto drop = [](const Ref<GameCard>& card, double x, const Callback<>& onDone) {
        GenericEaser::translate(card, x, LIFTED_Y, x, GameBoard::DECK_Y, BEAT, GenericEaser::ACCELDEACCEL, onDone);
    };
    // The first discard falls without a callback; the chain goes on from the second one. If there
    // is no second, the darkness is lifted at once and the chain does not break off.
    if (board.VisibleDiscard) drop(board.VisibleDiscard, GameBoard::DOUBLEDISCARD2_X, {});
    if (!board.VisibleDiscard2) return liftDarkness(board);
    drop(board.VisibleDiscard2, GameBoard::DOUBLEDISCARD1_X, stepOf(board, liftDarkness));
}

void dealSecondPile(GameBoard& board) {
    // The hole may have ended, or been left, in the dark.
    if (board.GameOver) return liftDarkness(board);
    arrangePiles(board, true);
    if (board.VisibleDiscard)
        GenericEaser::translateTo(board.VisibleDiscard, GameBoard::DOUBLEDISCARD2_X, LIFTED_Y, BEAT);
    board.drawLeftDiscard(true);
    // Waits one beat, as long as the first discard's slide to its new place, before both cards are
    // dropped.
    TimeMan::callAfter(stepOf(board, dropBothDiscards), BEAT);
}

void liftDiscard(GameBoard& board) {
    // Without a discard there is nothing to raise, so the two beats of the rise are skipped.
    if (!board.VisibleDiscard) return dealSecondPile(board);
    // The card that set the mode off may land meanwhile, and then takes over the rise.
    const auto raise = [&board](double y) {
        // The member is read anew at each step and not captured, which lets a newly landed card
        // take over and leaves an emptied member alone.
        if (board.VisibleDiscard) board.VisibleDiscard->setY(y);
    };
    // The draw area only carries the easer; the property being eased is the discard's height,
    // which goes from the deck to the middle of the screen in one second.
    GenericEaser::ease(board.DrawArea, 2 * BEAT, GenericEaser::ACCELDEACCEL, stepOf(board, dealSecondPile))
        ->addProp({&board, raise}, GameBoard::DECK_Y, LIFTED_Y);
}

} // namespace

bool GameBoard::flawlessMode() const {
    return FlawlessMode::isFlawlessOrSuperFlawless();
}

bool GameBoard::vaveMode() const {
    return Longdrive && Longdrive->isVaveModeActive();
}

void GameBoard::setFlawless(bool on) {
    // Flawless and vave may start in either order. Whichever comes second finds the other one on
    // and schedules the check for Pelmo mode; if either ends, Pelmo mode ends with it.
    if (on) {
        Minilog->startFlawless(platform::Clock::milliseconds());
        GameEffects->startFlawlessMode();
        if (vaveMode()) schedulePelmoCheck(*this);
    } else {
        Minilog->endFlawless(platform::Clock::milliseconds());
        GameEffects->endFlawlessMode();
        endPelmo(*this);
    }
}

void GameBoard::setVaveMode(bool on) {
    if (on) {
        Minilog->startVave(platform::Clock::milliseconds());
        GameEffects->startVaveMode();
        if (FlawlessMode::isFlawless()) schedulePelmoCheck(*this);
    } else {
        Minilog->endVave(platform::Clock::milliseconds());
        GameEffects->endVaveMode();
        endPelmo(*this);
    }
}

void GameBoard::enableDoubleDeal() {
    FlawlessMode::setSuperFlawlessAnimating(true);
    TimeKeeper->pause();
    // Under the piles, or the lifted discards would be lost among the tableau's cards.
    DoubleDealDarken->removeFromParent();
    // The index is looked up after the darkness has left the stage. Had it still been there below
    // the piles, the draw area's index would be one too high once it was removed.
    CardStage->addChildAt(DoubleDealDarken, CardStage->getChildIndex(DrawArea))->setVisible(true);
    GenericEaser::ease(DoubleDealDarken, BEAT, {}, stepOf(*this, liftDiscard))->addProp("alpha", 0, 0.5);
}

void GameBoard::endDoubleDeal() {
    arrangePiles(*this, false);
    if (VisibleDiscard) GenericEaser::translateTo(VisibleDiscard, DISCARD_X, DECK_Y, 0.2);
    // The member is emptied in the same step in which the card leaves its parent, so no later step
    // can move a card that is off the stage.
    if (VisibleDiscard2) std::exchange(VisibleDiscard2, nullptr)->removeFromParent();
}

void GameBoard::triggerSuperStreak(bool bonus) {
    if (!GreatShot || GameSettings::GreatShotBonusType() == GameSettings::GREAT_SHOT_NONE) return;
    GameEffects->startSuperStreak(GreatShot->totalStreak(), bonus);
    if (Holechallenge) Holechallenge->streakStarted();
}

// Turns random tableau cards into bonus cards of the hole's kinds, one after another. Cards that
// are already bonus or power-up cards, or that carry a hazard, are never chosen.
void GameBoard::convertRandomCardsToHelper(int numToTurn, bool replaceInDraw, double interval,
                                           const Callback<>& onConvertStarted, const Callback<>& onConvertCompleted) {
    const std::vector<int> kinds = Hole->getBonusCards(true).value_or(std::vector<int>{});
    CardList candidates = tableauCards();
    std::erase_if(candidates, [](const Ref<GameCard>& card) {
        return card->Suit == SUIT_BONUS || card->Suit == SUIT_POWERUP || card->hasHazard();
    });

    std::vector<DeckCard> replaced;
    double delay = interval;
    // Limited by the cards that can be turned: asked for 5 with 3 candidates, it turns 3. Without
    // any kinds it turns none.
    for (int left = kinds.empty() ? 0 : std::min(numToTurn, static_cast<int>(candidates.size())); left > 0; --left) {
        const auto picked = pickRandom(*PlayRand, candidates);
        // Copied out before the erase, which makes the iterator invalid. Erasing also keeps a card
        // from being picked twice.
        const Ref<GameCard> card = *picked;
        candidates.erase(picked);
        // The old value and suit are noted before the conversion is asked for, so the draw pile
        // can be given back the cards the tableau loses.
        if (replaceInDraw) replaced.push_back({{card->Value, card->Suit}});
        // With an interval of 0.2 and three cards the conversions are delayed by 0.2, 0.4 and 0.6.
        // Only the last card carries the completion callback, so it is passed on once for the
        // whole group.
        ConvertCard::convertCard(card, *pickRandom(*PlayRand, kinds), SUIT_BONUS, true, CONVERT_TIME, delay,
                                 left == 1 ? onConvertCompleted : Callback<>{});
        delay += interval;
    }
    if (!replaced.empty()) addCardsToDrawPile(static_cast<int>(replaced.size()), replaced, true);

    // A delay still at its first value means that no card was turned, or that the interval is
    // zero; the caller is then told at once. Otherwise the call comes one interval after the last
    // conversion's delay, at 0.8 in the example above.
    if (delay == interval) return onConvertStarted();
    if (onConvertStarted) TimeMan::callAfter(onConvertStarted, delay);
}

void GameBoard::triggerChallengeComplete() {
    GameEffects->triggerChallengeComplete();
}
