// Message boxes that tell of the game itself rather than of the screen beneath them, as a failed save: each is read.
#pragma once

#include "base/Callback.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

#include <functional>
#include <string>

// The end or the start of a hole, a link that arrives, a dialog that takes the screen or another message box close
// whatever is open, and a message that opened a frame before would go unread, and a failed save is told once a run.
// These wait for a calm screen: no other message box open, no queued dialog about to show (those held back by a screen
// from the queue, which stands until it is left, do not count), no hole on the table, and no dialog opening or closing
// for a moment. They open over the dialogs that stand open. A message closed by anything but the
// player, by its button, its close button or the Back key, waits again, and opens anew at the next calm.
namespace MustRead {

// Makes the message box, unshown.
using Maker = std::function<Ref<SimpleTextDialogBase>()>;

// A message of the same title and text that already waits, or shows, is not told twice.
void tell(const std::string& title, const std::string& body, const Maker& make);
// One after which nothing can be tapped, as the notice of an old client, for which no calm would come: it opens at the
// next frame over whatever stands, a hole or another message box too, and the others wait for it.
void tellAtOnce(const std::string& title, const std::string& body, const Maker& make);
// With one OKAY button.
void tell(const std::string& title, const std::string& body);
// The failure of what the player asked for, as a request that failed or a screen that could not connect, in a message
// box of one button. It opens at once, as a message box does, and its button and `onClose` run as that one is answered
// or closed, whatever closes it; closed by anything but the player, it waits again as `tell` tells, and opens anew with
// its button alone.
void tellFailure(const SimpleTextDialogBase::Options& options);

// Waiting or showing, and not yet read.
bool unread(const std::string& title, const std::string& body);
// Whether a message waits for its calm, not yet shown.
bool waiting();

} // namespace MustRead
