// An item dialog that introduces something new, under a pulsing badge.
#pragma once

#include "pelmo/table/items/ItemDialogBase_v2.h"

class NewItemDialog : public ItemDialogBase_v2 {
public:
    explicit NewItemDialog(int itemID, const Callback<>& onClose = {});

    void show(const Callback<>& onShow = {}) override;

protected:
    void createDialogElements() override;
    void customizeMOD(NewDialogModList& mod) override { mod.hideElement("inst_new_badge"); }
    bool buttonOnlyGoesOn() const override { return true; }

private:
    Component _badge;
};
