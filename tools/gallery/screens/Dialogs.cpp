// The message boxes, and the frames that other dialogs are built on.
#include "gallery/Screen.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"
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
// As the local storage shows it when a write fails.
const Screen saveError("dialogs-save-error", [] {
    SimpleTextDialogBase::showBasic("SAVE ERROR", "Unable to save to the local file system. Free up some storage!");
});
const Screen longText("dialogs-long",
                      [] { SimpleTextDialogBase::showBasic(L["CONNECTION_DISRUPTED_TITLE"], L["RECONNECT"]); });
const Screen bullets("dialogs-bullets", [] {
    const auto dialog = make<NewDialogBase>("link_collections_info");
    dialog->setDialogTitle("Course rules");
    dialog->show();
    dialog->readComponentPositionsFromMovieClip("link_collections_info");
    dialog->prepareAndInstallBulletTextBoxWithTag(
        "inst_textBounds", "link_eventRulesCallout",
        {"Play a card that is one higher or one lower than the last.", "Long runs score more.",
         "Clear the course under par to earn all three stars, and mind the gopher."});
});
// As a stalled download leaves it: the question stands above the loading screen.
const Screen slowInternet(
    "dialogs-slow-internet",
    [] {
        LoadingScreen::show(false);
        DialogAlerts().askDuringLoading(L["SLOW_INTERNET"], L["SLOW_INTERNET_DESC"], {}, {});
    },
    [] { LoadingScreen::clear(); });
const Screen question("dialogs-question", [] { showQuestion(NewDialogStyle::Popup_1); });
const Screen plain("dialogs-plain", [] { showQuestion(NewDialogStyle::Legacy_Popup); });
const Screen festive("dialogs-festive", [] {
    showQuestion({.dialogFrameStyle = DialogFrameStyle::SMALL_DIALOG_FRAME,
                  .backgroundFrameNumber = "fancy",
                  .showCloseButton = true,
                  .dialogEffectStyle = NewRayEffectStyle::DefaultRayAnimationStyle});
});

} // namespace
