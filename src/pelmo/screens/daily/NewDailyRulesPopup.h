// The rules of the daily challenge.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewDailyRulesPopup : public NewDialogBase {
public:
    NewDailyRulesPopup();

private:
    void createDialogElements() override;
};
