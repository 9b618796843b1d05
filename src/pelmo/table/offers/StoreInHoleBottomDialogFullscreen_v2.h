// The pop-up over a hole that sells one power-up for tokens.
#pragma once

#include "pelmo/table/items/ItemDialogBase_v2.h"

class InAppProduct;

class StoreInHoleBottomDialogFullscreen_v2 : public ItemDialogBase_v2 {
public:
    using NewDialogBase::show;
    // Opens once the prices are up to date; a call before then is ignored. `onClose` runs as closing begins.
    static void show(int itemID, const Callback<>& onClose = {}, const Callback<>& onShow = {});
    // These count an offer of extra cards too.
    static Ref<StoreInHoleBottomDialogFullscreen_v2> dialog() {
        return findOpen<StoreInHoleBottomDialogFullscreen_v2>();
    }
    static bool isShowing() { return static_cast<bool>(dialog()); }
    static void closeOpenDialog();

    explicit StoreInHoleBottomDialogFullscreen_v2(int itemID, const Callback<>& onClose = {});

protected:
    // Seconds between two pictures.
    static constexpr double STAGGER_TIME = 0.15;

    void customizeMOD(NewDialogModList& mod) override;
    void onButtonClicked() override;
    int quantity() const override;
    std::string buttonText() const override;
    bool useTokens() const override { return true; }

    // Empty for an item that is not sold.
    Ref<InAppProduct> _product;

private:
    void onPurchase(bool success);
};
