// The message boxes that lower floors ask for.
#include "pelmo/ui/dialogs/DialogAlerts.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/clips/Sprite.h"

namespace {

// The overlay's children lie in the stage's own units, as the GPU stage's layers do.
Ref<GlimElementContainer> pictureOf(const clips::Sprite& overlay) {
    const auto& stage = TolvanePelmo::GameStage;
    // Without a stage there is nothing to draw on. The empty result is passed on, and the close
    // function in `askDuringLoading` tests for it.
    if (!stage) return nullptr;
    const auto picture = make<GlimElementContainer>();
    picture->setName("overlayPicture");
    for (const Ref<clips::DisplayObject>& child : overlay.children()) {
        // Children hidden at this moment are left out. The textures made here belong to the
        // picture, so whoever takes it down must dispose its atlases as well.
        if (child->visible()) picture->addChild(GlimUtils::spriteToGlimElement(child, {}, 2048, 2048, 2048));
    }
    // Added before the dialog is shown on the same layer, which puts the picture beneath the
    // question.
    stage->getLayer(GlimStage::LAYER_OVERLAY_UI)->addChild(picture);
    return picture;
}

} // namespace

void DialogAlerts::showBasic(const std::string& title, const std::string& body, const Callback<>& onClose) {
    SimpleTextDialogBase::showBasic(title, body, {}, onClose);
}

void DialogAlerts::queueBasic(const std::string& title, const std::string& body) {
    SimpleTextDialogBase::queueBasic(title, body, {}, {});
}

void DialogAlerts::tell(const std::string& title, const std::string& body) {
    MustRead::tell(title, body);
}

void DialogAlerts::tellFailure(const std::string& title, const std::string& body, const Callback<>& onClose) {
    MustRead::tellFailure(SimpleTextDialogBase::basic(title, body, onClose));
}

void DialogAlerts::showWithButton(const std::string& title, const std::string& body, const std::string& caption,
                                  const Callback<>& onClose) {
    // The button gets a caption and no callback of its own, so the caller learns of the answer
    // through `onClose` alone.
    SimpleTextDialogBase::show({.title = title, .body = body, .button1 = {caption}, .onClose = onClose});
}

void DialogAlerts::askDuringLoading(const std::string& title, const std::string& body, const Callback<>& onYes,
                                    const Callback<>& onNo) {
    // The overlay lies above the whole GPU stage, so it steps aside until the question has been answered. The GPU
    // stage has nothing to show yet: a picture of what the overlay showed stands in for it beneath the question.
    const auto overlay = TolvanePelmo::ModalOverlay;
    // Made first and shown last: the close function and the layer have to be set before `show`
    // puts the dialog on the stage.
    const auto dialog = make<SimpleTextDialogBase>(SimpleTextDialogBase::Options{
        .title = title, .body = body, .button1 = {L["YES"], onYes}, .button2 = {L["NO"], onNo}});
    if (overlay && overlay->visible()) {
        const Ref<GlimElementContainer> picture = pictureOf(*overlay);
        overlay->setVisible(false);
        // The function holds references to both the overlay and the picture, so they live until
        // the question is closed. The picture leaves the stage before its atlases are disposed, so
        // nothing on display draws from a disposed one.
        dialog->setOnCloseFunction([overlay, picture] {
            overlay->setVisible(true);
            if (!picture) return;
            picture->removeFromParent();
            GlimUtils::disposeAtlases(picture);
        });
    }
    // `show` reads the layer when it adds the dialog, so a later change would have no effect.
    dialog->setDisplayStageLayer(GlimStage::LAYER_OVERLAY_UI);
    dialog->show();
}

void DialogAlerts::confirm(const std::string& title, const std::string& body, const Callback<>& onYes,
                           const Callback<>& onClose) {
    // NO carries no callback, unlike YES: a caller that must hear of a refusal has to pass
    // `onClose`.
    SimpleTextDialogBase::show(
        {.title = title, .body = body, .button1 = {L["YES"], onYes}, .button2 = {L["NO"]}, .onClose = onClose});
}

namespace {

struct ConnectionError {
    std::string title;
    std::string body;
};

// One slot for the whole program, empty until the first error. A newer title and body replace the
// older pair.
std::optional<ConnectionError>& lastConnectionError() {
    return immortal<std::optional<ConnectionError>>();
}

} // namespace

void DialogAlerts::queueConnectionError(const std::string& title, const std::string& body) {
    lastConnectionError() = {title, body};
    // The factory holds its own copies of both texts, because it may run after this call has
    // returned and the references have ended.
    MustRead::tell(title, body, [title, body] { return make<ErrorConnectDialog>(title, body); });
}

void DialogAlerts::showUpdateNotice(const std::string& title, const std::string& body) {
    // Stored in the same slot as a connection error, so `connectionErrorShowingOrQueued` counts an
    // unread notice too.
    lastConnectionError() = {title, body};
    MustRead::tellAtOnce(title, body, [title, body] { return make<ErrorConnectDialog>(title, body); });
}

bool DialogAlerts::connectionErrorShowingOrQueued() {
    const auto& last = lastConnectionError();
    // The stored pair is not cleared once read. It only serves as the key by which `MustRead` is
    // asked whether that message is still waiting.
    return ErrorConnectDialog::isShowing() || (last && MustRead::unread(last->title, last->body));
}

void DialogAlerts::showSpinner() {
    RefreshingData::show();
}

void DialogAlerts::clearSpinner() {
    RefreshingData::clear();
}

bool DialogAlerts::spinnerTakesInput() {
    return RefreshingData::isDimming();
}

bool DialogAlerts::backOutOfTopDialog() {
    const auto dialog = DialogBase::currentDialog();
    // Taken all the same by one that waits for its own answer: nothing beneath it hears the key.
    if (dialog) dialog->backOut();
    // Tells whether a dialog was there to take the key, not whether it closed. The reference held
    // since the start keeps the dialog alive if backing out took it off the stack.
    return static_cast<bool>(dialog);
}

bool DialogAlerts::closeSimpleDialog() {
    // Asked before the dismissal, which may change the answer.
    const bool wasOpen = SimpleTextDialogBase::isOpen();
    SimpleTextDialogBase::dismissOpenDialog();
    return wasOpen;
}
