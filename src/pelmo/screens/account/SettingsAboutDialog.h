// The logo and the version, with the ways to the legal pages, the support page and the credits.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class SettingsAboutDialog : public NewDialogBase {
public:
    SettingsAboutDialog();

private:
    void createDialogElements() override;
    void showCredits();
};
