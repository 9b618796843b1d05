// The spinner, the slide-in banner and the push invitation.
#include "gallery/Screen.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/notices/GenericNotification.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"

namespace {

// The two static functions serve as the opening and the closing step, so the spinner is cleared
// before it can cover another screen.
const Screen spinner("notice-spinner", &RefreshingData::showDimmed, &RefreshingData::clear);

// The banner goes through a queue, so closing empties the queue.
const Screen banner(
    "notice-banner", [] { GenericNotification::queueGenericNotification(L["CONTINUE_WITHOUT_BACKUP"], 0x660000); },
    &TopBarMessageQueue::clearQueue);

const Screen push("notice-push", [] { PushEnrollDialog::debugShow(PushEnrollDialog::PUSH_DIALOG_MESSAGE_3); });

} // namespace
