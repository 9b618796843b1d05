// Commands about dialogs in general.
#include "drive/Script.h"
#include "pelmo/ui/dialogs/DialogBase.h"

namespace drive {
namespace {

constexpr int MAX_ROUNDS = 20;
// Long enough for the map to bring up whatever it has queued.
constexpr double PAUSE_SECONDS = 3;

void closeDialogs(Session& session, const Arguments&) {
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        session.wait(PAUSE_SECONDS);
        if (DialogBase::closeAll() == 0) return;
    }
    throw Failure("dialogs keep opening");
}

const Command close("close-dialogs", "Closes dialogs until no more come", &closeDialogs);

} // namespace
} // namespace drive
