// An item dialog that introduces something new, under a pulsing badge.
#include "pelmo/table/offers/NewItemDialog.h"

#include "zeph/easing/GenericEaser.h"

NewItemDialog::NewItemDialog(int itemID, const Callback<>& onClose)
    : ItemDialogBase_v2(itemID, "link_tutorial_powerups", onClose) {}

void NewItemDialog::createDialogElements() {
    ItemDialogBase_v2::createDialogElements();
    _badge = prepareAndInstallComponent("link_new_badge", "inst_new_badge");
}

void NewItemDialog::show(const Callback<>& onShow) {
    ItemDialogBase_v2::show(onShow);
    // The pulse ends when the dialog leaves the stage.
    if (_badge) GenericEaser::scaleTo(_badge, 1.1, 1.1, 1, GenericEaser::WAVE)->Repeat = true;
}
