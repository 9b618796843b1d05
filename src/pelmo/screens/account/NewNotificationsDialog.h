// Lets the player choose which reminders the device may show.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewNotificationsDialog : public NewDialogBase {
public:
    // `closure` runs once the dialog has flown out.
    explicit NewNotificationsDialog(const Callback<>& closure = {});

    // The closure runs in place of `onClose`.
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;

    Callback<> _onClosed;
};
