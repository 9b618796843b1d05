// The one busy indicator: a spinner above every dialog but those that ask the player for a tap.
#pragma once

class GlimElement;

// For an answer that is likely to be quick, schedule `showDimmed` some 0.5 s ahead, then cancel that call and `clear`.
namespace RefreshingData {

// Changes nothing while a spinner shows. The dimmer takes all input.
void show(bool dimmer = true, double offsetX = 0);
// The same without arguments, for use as a Callback.
void showDimmed();
void clear();
// Whether a spinner shows over its dimmer, taking the input.
bool isDimming();
// Whether a spinner is asked for, shown or standing aside.
bool isWaiting();

// While that element stands on the stage, the spinner and its dimmer stand aside, and come back when it has gone if
// they are still asked for: a wait may end only when the player has answered a message box, which a spinner over it
// would forbid for good.
void giveWayTo(GlimElement& asker);

} // namespace RefreshingData
