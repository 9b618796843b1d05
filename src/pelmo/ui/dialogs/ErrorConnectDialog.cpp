// The connection error's message box.
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"

namespace {

// The dialog made last, set by the constructor, so one that is still queued counts as well. Being
// weak, it keeps no dialog alive and turns null once the dialog is gone.
WeakRef<ErrorConnectDialog> latest;

} // namespace

ErrorConnectDialog::ErrorConnectDialog(const std::string& title, const std::string& body, const Callback<>& onClose)
    : SimpleTextDialogBase(basic(title, body, onClose)) {
    _hudState = HUDState::createHiddenState(this);
    latest = this;
}

Ref<ErrorConnectDialog> ErrorConnectDialog::show(const std::string& title, const std::string& body,
                                                 const Callback<>& onShow, const Callback<>& onClose) {
    auto dialog = make<ErrorConnectDialog>(title, body, onClose);
    // With a single argument this picks the inherited member, not this static function, which
    // needs a title and a body.
    dialog->show(onShow);
    return dialog;
}

Ref<ErrorConnectDialog> ErrorConnectDialog::queue(const std::string& title, const std::string& body,
                                                  const Callback<>& onShow, const Callback<>& onClose) {
    auto dialog = make<ErrorConnectDialog>(title, body, onClose);
    dialog->queue(onShow);
    return dialog;
}

bool ErrorConnectDialog::isShowing() {
    return latest && !latest->isClosing();
}
