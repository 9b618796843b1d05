// The message boxes that lower floors ask for.
#include "pelmo/ui/dialogs/DialogAlerts.h"

#include "glimmet/GlimStage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/clips/Sprite.h"

void DialogAlerts::showBasic(const std::string& title, const std::string& body, const Callback<>& onClose) {
    SimpleTextDialogBase::showBasic(title, body, {}, onClose);
}

void DialogAlerts::queueBasic(const std::string& title, const std::string& body) {
    SimpleTextDialogBase::queueBasic(title, body, {}, {});
}

void DialogAlerts::showWithButton(const std::string& title, const std::string& body, const std::string& caption,
                                  const Callback<>& onClose) {
    SimpleTextDialogBase::show({.title = title, .body = body, .button1 = {caption}, .onClose = onClose});
}

void DialogAlerts::askDuringLoading(const std::string& title, const std::string& body, const Callback<>& onYes,
                                    const Callback<>& onNo) {
    // The overlay lies above the whole GPU stage, so it steps aside until the question has been answered.
    const auto overlay = TolvanePelmo::ModalOverlay;
    const auto dialog = make<SimpleTextDialogBase>(SimpleTextDialogBase::Options{
        .title = title, .body = body, .button1 = {L["YES"], onYes}, .button2 = {L["NO"], onNo}});
    if (overlay && overlay->visible()) {
        overlay->setVisible(false);
        dialog->setOnCloseFunction([overlay] { overlay->setVisible(true); });
    }
    dialog->setDisplayStageLayer(GlimStage::LAYER_OVERLAY_UI);
    dialog->show();
}

void DialogAlerts::confirm(const std::string& title, const std::string& body, const Callback<>& onYes,
                           const Callback<>& onClose) {
    SimpleTextDialogBase::show(
        {.title = title, .body = body, .button1 = {L["YES"], onYes}, .button2 = {L["NO"]}, .onClose = onClose});
}

void DialogAlerts::queueConnectionError(const std::string& title, const std::string& body) {
    ErrorConnectDialog::queue(title, body);
}

bool DialogAlerts::connectionErrorShowingOrQueued() {
    return ErrorConnectDialog::isShowing();
}

void DialogAlerts::showSpinner() {
    RefreshingData::show();
}

void DialogAlerts::clearSpinner() {
    RefreshingData::clear();
}

bool DialogAlerts::backOutOfTopDialog() {
    const auto dialog = DialogBase::currentDialog();
    if (dialog && dialog->showingCloseButton()) dialog->close();
    return static_cast<bool>(dialog);
}

bool DialogAlerts::closeSimpleDialog() {
    const bool wasOpen = SimpleTextDialogBase::isOpen();
    SimpleTextDialogBase::closeOpenDialog();
    return wasOpen;
}
