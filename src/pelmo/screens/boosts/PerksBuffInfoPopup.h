// Explains boosts in four lines.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class PerksBuffInfoPopup : public NewDialogBase {
public:
    // `onClose` runs as closing begins.
    static Ref<PerksBuffInfoPopup> open(const Callback<>& onShow = {}, const Callback<>& onClose = {});

    explicit PerksBuffInfoPopup(const Callback<>& onClose = {});

private:
    void createDialogElements() override;
};
