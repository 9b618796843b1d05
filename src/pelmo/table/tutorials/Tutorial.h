// Teaches the game on the holes where something new comes in. Play goes on underneath.
#pragma once

#include "base/Callback.h"

class GameBoard;
class GlimElementContainer;

namespace Tutorial {

// Before a hole's first deal. `continueSequence` runs when the intro is over, and at once where there is none.
void startIntro(const Ref<GameBoard>& board, const Callback<>& continueSequence);
// A tableau has been laid out, but not dealt.
void setupTutorial(const Ref<GameBoard>& board);
// Whether the tableau about to be dealt will open with a lesson's panel over it, whatever it deals.
bool dropsPanelOver(const GameBoard& board);
// A tableau has been dealt. Shows at most one tutorial and tells whether it did; `functionContinue` does not wait for
// it.
bool startTutorial(const Ref<GameBoard>& board, const Callback<>& functionContinue);

// These point at the store's free slot, unless they are given something else.
void showFreePowerupTutorial(const Ref<GlimElementContainer>& highlightedThing = {});
void showFreePowerupOverflowTutorial(const Ref<GlimElementContainer>& highlightedItem = {});
void showStoreTutorial();

} // namespace Tutorial
