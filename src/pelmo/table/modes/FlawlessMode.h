// Flawless and super flawless mode: what a long run without a mistake switches on, on the board in play.
#pragma once

#include <limits>

namespace FlawlessMode {

// A threshold that play cannot reach.
inline constexpr int LOCKED = std::numeric_limits<int>::max();

// Takes the thresholds from the settings, and switches the modes off. The run stays.
void init();
void setFlawlessThresholds(int normal, int superf);
// A mistake is `reset(true)`.
void reset(bool reset_flawless_run = false);
// Also gives back the taps that a double deal's entrance has taken away.
void cleanup();

// While armed, a draw over a playable card is a mistake.
bool getActive();
void setActive(bool is_active, bool reset_flawless = false);

// One more card in the run.
void doFlawlessActions();
// Every draw calls this before it is judged, so that undoing it brings back exactly this run.
void beforeDraw();
void rudoroda();

int getFlawlessRun();
void setFlawlessRun(int card_run);
int getCardsBeforeFlawlessStarts();
int getCardsBeforeSuperFlawlessStarts();

void setFlawlessMode(bool flawless_active);
void setSuperFlawlessMode(bool super_flawless);
bool isFlawless();
bool isSuperFlawless();
bool isFlawlessOrSuperFlawless();

// The double deal's entrance is playing.
bool getSuperFlawlessAnimating();
void setSuperFlawlessAnimating(bool is_super_flawless_animating);
// For the board's pause: hands back the stage's taps, if the entrance holds them, until play resumes.
void setPaused(bool paused);

} // namespace FlawlessMode
