// The base of the dialogs that present one item, and throw its pictures to where the item goes.
#pragma once

#include "pelmo/ui/dialogs/ChainableDialog.h"

// Its layout may have the parts inst_txt, inst_item, inst_count, inst_button and the mail arrows.
class ItemDialogBase_v2 : public ChainableDialog {
public:
    // `onClose` runs as closing begins.
    ItemDialogBase_v2(int itemID, std::string linkage, const Callback<>& onClose = {});

    // The pictures leave the dialog, and fly on when it has gone. The callbacks keep their owners alive.
    virtual void spinArcItems(const Callback<>& onItemComplete = {}, const Callback<>& onFinalComplete = {},
                              double staggerTime = 0);
    // To a point of the stage's top layer. The scale is a factor.
    void spinArcItemsTo(Point destination, double scale = 1, const Callback<>& onItemComplete = {},
                        const Callback<>& onFinalComplete = {}, double staggerTime = 0);

    // Set before showing: the button is disabled and the pictures are grey.
    bool prizeDistributed = false;

protected:
    void initDialog() override;
    void prepareDialogElements() override;
    void createDialogElements() override;

    virtual void customizeMOD(NewDialogModList& /*mod*/) {}
    // Fills `_itemDistributionContainer`.
    virtual void initDistributionItems2();
    virtual void onButtonClicked();
    // Makes the button anew, with the present text and no icon.
    void updateActionButton(bool disable = true);

    // For the constructor of a dialog that collects: the top bar shows the item's counter alone, and holds its number.
    void showCounterOfItem();
    // Sends the prize to its counter, which counts up. It only shows: the player has been credited already.
    void collectRewards(const Callback<>& onDone);
    void showClaimedPictures();

    // Of link_prizeArray_ClaimPrize.
    virtual int itemFrame() const;
    virtual int quantity() const { return 1; }
    virtual std::string titleText() const;
    virtual std::string bodyText() const;
    virtual std::string buttonText() const;
    virtual bool useTokens() const { return false; }
    // The button buys, takes or spends nothing, and so Back presses it.
    virtual bool buttonOnlyGoesOn() const { return false; }
    virtual int buttonTickets() const { return 0; }
    virtual int buttonLives() const { return 0; }

    const int _itemID;
    const std::string _linkage;
    Ref<GlimElementContainer> _itemDistributionContainer;
    Ref<StretchableButton> _actionButton;

private:
    // In viewport pixels.
    Point destination() const;
};
