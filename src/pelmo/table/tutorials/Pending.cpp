// The tutorial calls that the board makes.
#include "base/Log.h"
#include "pelmo/table/tutorials/Tutorial.h"
#include "pelmo/table/tutorials/TutorialCardPointer.h"

// Keeps the board's sequence moving without a lesson: both calls that are handed a continuation
// run it themselves before they return, so the caller must be ready for it that early.
void Tutorial::startIntro(const Ref<GameBoard>&, const Callback<>& continueSequence) {
    continueSequence();
}
void Tutorial::setupTutorial(const Ref<GameBoard>&) {
    notYetBuilt("Tutorial");
}
bool Tutorial::startTutorial(const Ref<GameBoard>&, const Callback<>& functionContinue) {
    functionContinue();
    return false;
}
void TutorialCardPointer::addCardPointer(const Ref<GameCard>&) {
    notYetBuilt("TutorialCardPointer");
}
void TutorialCardPointer::clearPointers() {}
