// The credits, which roll by once and end with the player's own name.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class SettingsCredits : public NewDialogBase {
public:
    SettingsCredits();

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void addGroup(const std::string& header, const Lines& names);
    void addClosingBlock();
    void roll();

    Ref<NewDialogScrollComponent> _scrollWindow;
    int _groups = 0;
};
