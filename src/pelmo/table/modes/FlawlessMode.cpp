/*
 * Counts the cards played in a run and switches flawless and super flawless mode on the board as
 * the run passes their thresholds. `doFlawlessActions` and `rudoroda` change the run and then have
 * `followRun` set both modes to match. All functions share one `state`, which outlives the board,
 * so `cleanup` has to clear it between games. Both thresholds are `LOCKED` until `init` or
 * `setFlawlessThresholds` is called.
 */
#include "pelmo/table/modes/FlawlessMode.h"

#include "glimmet/GlimStage.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/FlawlessCardBurst.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "zeph/TimeMan.h"

namespace FlawlessMode {
namespace {

// Long enough for the double deal's entrance.
constexpr double TAP_BLOCK_TIME = 4;

struct {
    int flawlessRun = 0;
    // The run that an undo brings back: the one before the last change, or the one noted by
    // `beforeDraw`.
    int prevFlawlessRun = 0;
    int flawlessThreshold = LOCKED;
    int superFlawlessThreshold = LOCKED;
    bool flawless = false;
    bool superFlawless = false;
    bool active = false;
    bool superFlawlessAnimating = false;
    bool blockingTaps = false;
} state;

void setStageTakesTaps(bool takes) {
    if (TolvanePelmo::GameStage) TolvanePelmo::GameStage->setInteractive(takes);
}

void unblockTaps() {
    // Runs from the timer or early from `cleanup`. Cancelling keeps an old timer from ending a
    // later block, and the flag ensures that taps are given back only if they were taken here.
    TimeMan::cancelCall(&unblockTaps);
    if (std::exchange(state.blockingTaps, false)) setStageTakesTaps(true);
}

void blockTaps() {
    state.blockingTaps = true;
    setStageTakesTaps(false);
    TimeMan::callAfter(&unblockTaps, TAP_BLOCK_TIME);
}

// The frame creeps in over the second half of the run, and jumps to full at the threshold.
double vignetteLevel() {
    // With a threshold of 10, a run of 5 gives 0, 8 gives 0.3 and 10 gives 1. Testing the
    // threshold first also keeps a threshold of 0 from being divided by.
    if (state.flawlessRun >= state.flawlessThreshold) return 1;
    return std::max(0.0, static_cast<double>(state.flawlessRun) / state.flawlessThreshold - 0.5);
}

void followRun() {
    const bool reachesSuper = state.flawlessRun >= getCardsBeforeSuperFlawlessStarts();
    // Blocks taps only on entering the mode, so it must come before the mode is set. The buff can
    // make `reachesSuper` true while super flawless is locked; no double deal would then start,
    // and the taps would be held for nothing.
    if (reachesSuper && !state.superFlawless && state.superFlawlessThreshold != LOCKED) blockTaps();
    setFlawlessMode(state.flawlessRun >= state.flawlessThreshold);
    setSuperFlawlessMode(reachesSuper);
}

} // namespace

void init() {
    setFlawlessThresholds(GameSettings::FlawlessTrigger, GameSettings::SuperFlawlessTrigger);
    reset();
}

void setFlawlessThresholds(int normal, int superf) {
    state.flawlessThreshold = normal;
    state.superFlawlessThreshold = superf;
}

void reset(bool reset_flawless_run) {
    // The run is cleared first, because `setFlawlessMode` draws the vignette from it.
    if (reset_flawless_run) setFlawlessRun(0);
    setFlawlessMode(false);
    setSuperFlawlessMode(false);
    FlawlessCardBurst::cleanup();
}

void cleanup() {
    reset(true);
    // Must follow `reset`, which stores the run it clears as the previous one.
    state.prevFlawlessRun = 0;
    state.superFlawlessAnimating = false;
    unblockTaps();
}

bool getActive() {
    return state.active;
}

void setActive(bool is_active, bool reset_flawless) {
    state.active = is_active;
    if (!is_active && reset_flawless) reset();
}

void doFlawlessActions() {
    // Stopping at `LOCKED`, the largest int, keeps the addition from overflowing.
    if (state.flawlessRun < LOCKED) setFlawlessRun(state.flawlessRun + 1);
    followRun();
}

void beforeDraw() {
    // A draw that had to wait for the streak's plus cards comes by twice, and was judged the first time.
    const auto& board = GameBoard::Singleton;
    if (board && board->GreatShot && board->GreatShot->awaitsDraw()) return;
    // Playing a card changes the run from 6 to 7 and leaves 6 as the previous one. Without this
    // line, undoing a harmless draw after it would fall back to 6 rather than 7.
    state.prevFlawlessRun = state.flawlessRun;
}

void rudoroda() {
    // After a mistake took the run from 7 to 0, this restores 7, and `followRun` switches the
    // modes back on if 7 is enough.
    setFlawlessRun(state.prevFlawlessRun);
    followRun();
}

int getFlawlessRun() {
    return state.flawlessRun;
}

void setFlawlessRun(int card_run) {
    // An unchanged run returns early, or the previous run would be overwritten with the present
    // one.
    if (card_run < 0 || card_run == state.flawlessRun) return;
    state.prevFlawlessRun = std::exchange(state.flawlessRun, card_run);
}

int getCardsBeforeFlawlessStarts() {
    return state.flawlessThreshold;
}

int getCardsBeforeSuperFlawlessStarts() {
    const bool early = HoleInPlay::port().isPowerupBuffActive("superflawless");
    // With the buff, super flawless begins at the same card as flawless.
    return early ? state.flawlessThreshold : state.superFlawlessThreshold;
}

void setFlawlessMode(bool flawless_active) {
    const bool changed = std::exchange(state.flawless, flawless_active) != flawless_active;
    // When the mode is switched on directly, the run is lifted to fit it: a run of 2 with a
    // threshold of 10 becomes 10.
    if (changed && flawless_active) setFlawlessRun(std::max(state.flawlessRun, state.flawlessThreshold));

    const auto& board = GameBoard::Singleton;
    if (!board || !board->GameEffects) return;
    if (changed) board->setFlawless(flawless_active);
    // Drawn even when the mode hasn't changed, since the frame grows with the run.
    board->GameEffects->showFlawlessVignette(vignetteLevel());
}

void setSuperFlawlessMode(bool super_flawless) {
    const bool on = super_flawless && state.superFlawlessThreshold != LOCKED;
    // The new value holds during the calls, or the HUD's light would outlast the mode.
    if (std::exchange(state.superFlawless, on) == on) return;

    const auto& board = GameBoard::Singleton;
    if (!board || !board->GameEffects) return;
    board->setFlawless(on);
    if (on && !board->DoubleDeal) board->enableDoubleDeal();
    if (!on && board->DoubleDeal) board->endDoubleDeal();
}

bool isFlawless() {
    return state.flawless;
}

bool isSuperFlawless() {
    return state.superFlawless;
}

bool isFlawlessOrSuperFlawless() {
    return state.flawless || state.superFlawless;
}

bool getSuperFlawlessAnimating() {
    return state.superFlawlessAnimating;
}

void setSuperFlawlessAnimating(bool is_super_flawless_animating) {
    state.superFlawlessAnimating = is_super_flawless_animating;
}

void setPaused(bool paused) {
    if (state.blockingTaps) setStageTakesTaps(paused);
}

} // namespace FlawlessMode
