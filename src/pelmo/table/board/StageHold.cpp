// Holds of the stage, counted, and set aside by the hole's pause.
#include "pelmo/table/board/StageHold.h"

#include "glimmet/GlimStage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"

namespace StageHold {
namespace {

int holds = 0;

bool holeIsPaused() {
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    return board && !board->GameOver && board->PauseDepth > 0;
}

} // namespace

void take() {
    ++holds;
    if (!holeIsPaused()) GlimStage::current()->setInteractive(false);
}

void give() {
    if (holds > 0) --holds;
    if (holds == 0) GlimStage::current()->setInteractive(true);
}

void setPaused(bool paused) {
    if (holds > 0) GlimStage::current()->setInteractive(paused);
}

} // namespace StageHold
