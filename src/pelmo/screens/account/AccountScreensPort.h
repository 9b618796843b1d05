// Opens the login prompt and the options for the rest of the game.
#pragma once

#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/screens/account/LoginScreen_v2.h"
#include "pelmo/screens/account/SettingsDialog.h"

class AccountScreensPort : public AccountScreens {
public:
    void showSettings() override { make<SettingsDialog>()->show(); }
    void queueOptions() override { make<SettingsDialog>()->queue(); }
    void showLoginPrompt(const Callback<>& onClose) override { LoginScreen_v2::showPrompt(onClose); }
    void showMailUpsell(const Callback<>& onClose) override { LoginScreen_v2::showMailUpsell(onClose); }
    bool loginPromptShown() override { return LoginScreen_v2::LoginShown; }
};
