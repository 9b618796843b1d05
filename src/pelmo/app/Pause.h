// The one counted pause of the whole game.
#pragma once

namespace Pause {

// The game clock stands until each pause has been given back.
void onGamePause(bool stopMusic = true);
void onGameResume(bool allowInterstitial = false);

// From now on, being in the background holds a pause.
void listenToStage();

} // namespace Pause
