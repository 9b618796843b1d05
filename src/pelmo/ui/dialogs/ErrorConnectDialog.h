// The message box for connection errors and the forced update. It hides the top bar.
#pragma once

#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

class ErrorConnectDialog : public SimpleTextDialogBase {
public:
    ErrorConnectDialog(const std::string& title, const std::string& body, const Callback<>& onClose = {});

    using NewDialogBase::queue;
    using NewDialogBase::show;
    static Ref<ErrorConnectDialog> show(const std::string& title, const std::string& body,
                                        const Callback<>& onShow = {}, const Callback<>& onClose = {});
    static Ref<ErrorConnectDialog> queue(const std::string& title, const std::string& body,
                                         const Callback<>& onShow = {}, const Callback<>& onClose = {});

    // Whether one exists, queued or on screen, that has not begun to close.
    static bool isShowing();
};
