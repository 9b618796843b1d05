// The message boxes, and the frames that other dialogs are built on.
#include "gallery/Screen.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"
#include "platform/clips/Library.h"
#include "zeph/UtilDisplay.h"

namespace {

void showQuestion(const NewDialogStyle& style) {
    SimpleTextDialogBase::show({.style = style,
                                .title = L["EXIT_TITLE"],
                                .body = L["EXIT_ARE_YOU_SURE"],
                                .button1 = {L["YES"]},
                                .button2 = {L["NO"]}});
}

const Screen error("dialogs-error", [] { ErrorConnectDialog::queue(L["ERROR_TIMEOUT_TITLE"], L["NETCHECK_FAILED"]); });
// As the local storage shows it when a write fails.
const Screen saveError("dialogs-save-error",
                       [] { SimpleTextDialogBase::showBasic(L["SAVE_ERROR"], L["SAVE_ERROR_DISK_FULL"]); });
const Screen longText("dialogs-long",
                      [] { SimpleTextDialogBase::showBasic(L["CONNECTION_DISRUPTED_TITLE"], L["RECONNECT"]); });
const Screen bullets("dialogs-bullets", [] {
    const auto dialog = make<NewDialogBase>("link_collections_info");
    dialog->setDialogTitle(L["TOURNAMENT_RULES_TITLE"]);
    dialog->show();
    dialog->readComponentPositionsFromMovieClip("link_collections_info");
    dialog->prepareAndInstallBulletTextBoxWithTag(
        "inst_textBounds", "link_eventRulesCallout",
        {L["TOURNAMENT_RULES_1"], L["TOURNAMENT_RULES_2"], L["TOURNAMENT_RULES_3"]});
});
// As a stalled download leaves it at the launch: the question stands above the loading screen and the still picture
// beneath it, and nothing of the GPU stage behind them shows.
Ref<clips::Sprite> stillPicture;
const Screen slowInternet(
    "dialogs-slow-internet",
    [] {
        stillPicture = IntroAnimation::makeStillPicture(false);
        TolvanePelmo::ModalOverlay->addChildAt(stillPicture, 0);
        LoadingScreen::show(false);
        DialogAlerts().askDuringLoading(L["SLOW_INTERNET"], L["SLOW_INTERNET_DESC"], {}, {});
    },
    [] {
        LoadingScreen::clear();
        std::exchange(stillPicture, nullptr)->removeFromParent();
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
