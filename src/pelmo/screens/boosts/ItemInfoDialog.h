// Explains one item: lives, tokens, stars, a power-up, a perk or a buff.
#pragma once

#include "pelmo/screens/boosts/BurningFuse.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class ActivePerkBuff;

class ItemInfoDialog : public NewDialogBase {
public:
    // Replaces the open one. Gives nothing, and never calls back, when that shows the same item or a hole is between
    // two tableaux. `onClose` runs when it has flown out.
    static Ref<ItemInfoDialog> open(int itemID, int quantity = 1, const Callback<>& onShow = {},
                                    const Callback<>& onClose = {});
    // Empty for none.
    static Ref<ItemInfoDialog> instance() { return findOpen<ItemInfoDialog>(); }

    ItemInfoDialog(int itemID, int quantity, const Callback<>& onClose);
    ~ItemInfoDialog() override;

    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;

    const int ItemID;
    const int Quantity;

private:
    void createDialogElements() override;
    void createBoostContent();
    void createCounterContent(int frame, const char* descriptionKey);
    void createPowerupContent();
    void addTextOverGraphic(const std::string& text, const Ref<GlimTexture>& graphic);
    void addQuantity(NewDialogModList& mods) const;
    void updateTimer();

    Callback<> _onDialogClose;
    // These three are for a boost that is running.
    Ref<ActivePerkBuff> _running;
    Ref<GlimTextRendered> _timerText;
    BurningFuse _fuse;
};
