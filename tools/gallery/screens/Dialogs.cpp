// The message boxes, and the frames that other dialogs are built on.
#include "gallery/Screen.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"

namespace {

void showQuestion(const NewDialogStyle& style) {
    SimpleTextDialogBase::show({.style = style,
                                .title = "Leave the course?",
                                .body = "The gopher will look after your cards until you come back.",
                                .button1 = {L["YES"]},
                                .button2 = {L["NO"]}});
}

const Screen error("dialogs-error", [] {
    ErrorConnectDialog::queue("No connection", "The clubhouse cannot be reached. Check your connection and try again.");
});
const Screen question("dialogs-question", [] { showQuestion(NewDialogStyle::Popup_1); });
const Screen plain("dialogs-plain", [] { showQuestion(NewDialogStyle::Legacy_Popup); });
const Screen festive("dialogs-festive", [] {
    showQuestion({.dialogFrameStyle = DialogFrameStyle::SMALL_DIALOG_FRAME,
                  .backgroundFrameNumber = "fancy",
                  .showCloseButton = true,
                  .dialogEffectStyle = NewRayEffectStyle::DefaultRayAnimationStyle});
});

} // namespace
