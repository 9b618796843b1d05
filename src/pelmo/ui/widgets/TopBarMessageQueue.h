// Decides which of the messages that slide in at the top of the screen is showing.
#pragma once

#include "base/Callback.h"

// One shows at a time, in order of arrival. A message is a pair of its owner's functions, which show and hide it; the
// queue keeps the owner alive, and the functions may call back in. A waiting message cuts one of lower priority short
// at once, and any but a HIGH_PRIORITY one after it has had its time.
namespace TopBarMessageQueue {

inline constexpr int LOW_PRIORITY = 0;
inline constexpr int MEDIUM_PRIORITY = 1;
inline constexpr int MED_HIGH_PRIORITY = 2;
inline constexpr int HIGH_PRIORITY = 3;

// The id of a message that was refused, or that its owner has removed.
inline constexpr int NO_MESSAGE = -1;

void init();
void cleanup();

// On an idle queue the message starts inside this call. One below MED_HIGH_PRIORITY is refused while a higher one
// shows. The stop function runs when the queue ends the message without its owner: cut short by another, or dropped
// unshown or showing by a clearing. Its owner must then let the message go, or it keeps a screen, or a line of its
// own, waiting for a turn that will not come. No id is given twice.
int addToQueue(const Callback<>& startFunction, const Callback<>& stopFunction, int priority = LOW_PRIORITY);
// For the owner, when its message has ended: the stop function is not called.
void removeFromQueue(int id);
bool isQueueObjectShowing(int id);
// Stops the showing message and drops the waiting ones, calling their stop functions too.
void clearQueue();

} // namespace TopBarMessageQueue
