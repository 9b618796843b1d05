// Login, options and their dialogs.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class AccountScreens : public Port<AccountScreens> {
public:
    // Opens SettingsDialog.
    virtual void showSettings() {}
    // Opens LoginScreen_v2.
    virtual void showLoginPrompt(const Callback<>& onClose) { onClose(); }
    // The same, worded for a feature that needs friends or mail.
    virtual void showMailUpsell(const Callback<>& onClose) { onClose(); }
    virtual void queueOptions() {}
    // LoginScreen_v2::LoginShown.
    virtual bool loginPromptShown() { return true; }
};
