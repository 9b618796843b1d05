// The introduction of a power-up on the hole where it unlocks; closing it the first time gives a free one, and arms it.
#pragma once

#include "pelmo/table/offers/NewItemDialog.h"

class StoreInHoleBottomDialogTutorial_v2 : public NewItemDialog {
public:
    using NewItemDialog::NewItemDialog;
    using NewItemDialog::show;

    // `onClose` runs as closing begins.
    static Ref<StoreInHoleBottomDialogTutorial_v2> show(int itemID, const Callback<>& onClose = {},
                                                        const Callback<>& onShow = {});
    static Ref<StoreInHoleBottomDialogTutorial_v2> dialog() { return findOpen<StoreInHoleBottomDialogTutorial_v2>(); }
    static bool isShowing() { return static_cast<bool>(dialog()); }
    static void closeOpenDialog();

    void close(const Callback<>& onClose = {}) override;

private:
    void handOver();
};
