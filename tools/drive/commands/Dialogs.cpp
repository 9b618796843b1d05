// Commands about dialogs in general.
#include "drive/Script.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

namespace drive {
namespace {

constexpr int MAX_ROUNDS = 20;
// Long enough for the map to bring up whatever it has queued.
constexpr double PAUSE_SECONDS = 3;

void closeDialogs(Session& session, const Arguments&) {
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        session.wait(PAUSE_SECONDS);
        // The message box is closed as the player closes it, and so counts as read.
        const bool message = SimpleTextDialogBase::isOpen();
        SimpleTextDialogBase::dismissOpenDialog();
        if (DialogBase::closeAll() == 0 && !message) return;
    }
    throw Failure("dialogs keep opening");
}

const Command close("close-dialogs", "Closes dialogs until no more come", &closeDialogs);

} // namespace
} // namespace drive
