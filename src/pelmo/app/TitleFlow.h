// From the loading screen through the intro and the login to the map, or to a new player's first hole.
#pragma once

namespace TitleFlow {

// The intro's first picture, which stands behind the loading screen until the intro plays.
void showStillPicture();

// Ends the wait for the first game data, and goes to the title once the required downloads are done. False, and
// nothing else, when the wait had ended already.
bool stopWaitingForGameData();

// Builds the game. Does nothing a second time, or while the game data is awaited.
void goTitleScreen();

// Has not seen the intro's lesson and stands at the first hole, which the intro leads into.
bool isNewPlayer();

// The map or the first hole has been asked for, and queued dialogs may show.
bool hasStarted();

// Switches all input off for good, and lets every tap open the store page.
void lockForUpdate();

} // namespace TitleFlow
