// Answers the Alerts port with the message box and the spinner.
#pragma once

#include "pelmo/core/ports/Alerts.h"

// Passes what is asked through the Alerts port on to the message box, `MustRead`, the connection
// error dialog, the spinner and the dialog stack. The class has no fields: what is open is known
// to those classes. Only the last connection error is remembered beside it, written by
// `queueConnectionError` and `showUpdateNotice` and read by `connectionErrorShowingOrQueued`. The
// three calls that return a bool besides that one ask about or act on what is on the screen now.
class DialogAlerts : public Alerts {
public:
    void showBasic(const std::string& title, const std::string& body, const Callback<>& onClose) override;
    void queueBasic(const std::string& title, const std::string& body) override;
    void tell(const std::string& title, const std::string& body) override;
    void tellFailure(const std::string& title, const std::string& body, const Callback<>& onClose) override;
    void showWithButton(const std::string& title, const std::string& body, const std::string& caption,
                        const Callback<>& onClose) override;
    void askDuringLoading(const std::string& title, const std::string& body, const Callback<>& onYes,
                          const Callback<>& onNo) override;
    void confirm(const std::string& title, const std::string& body, const Callback<>& onYes,
                 const Callback<>& onClose) override;
    void queueConnectionError(const std::string& title, const std::string& body) override;
    void showUpdateNotice(const std::string& title, const std::string& body) override;
    bool connectionErrorShowingOrQueued() override;
    void showSpinner() override;
    void clearSpinner() override;
    bool spinnerTakesInput() override;
    bool backOutOfTopDialog() override;
    bool closeSimpleDialog() override;
};
