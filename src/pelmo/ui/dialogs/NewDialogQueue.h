// Shows dialogs one after another. It is suspended until start-up has finished.
#pragma once

#include "base/Callback.h"

class DialogBase;

namespace NewDialogQueue {

// Shows the dialog at once when the queue shows no other. Dialogs that were opened directly do not hold it back.
void queueDialog(const Ref<DialogBase>& dialog, const Callback<>& onShow = {});
void unsuspendQueue();
// Closes the waiting dialogs unshown. The one on screen stays open, and no longer holds up the queue.
void clearAllQueuedDialogs();
// The dialog on screen does not count.
bool isEmpty();
// No dialog is about to show: none waits, or those that wait are held back by one on screen, which stands until it is
// left, as a tournament's screen or the store.
bool isSettled();

// For DialogBase::close. The next dialog shows from inside this call.
void onDialogClosed(const Ref<DialogBase>& dialog);

} // namespace NewDialogQueue
