// The offer of five more cards for an empty draw pile: from the inventory, for tokens, or for a video.
#pragma once

#include "pelmo/table/offers/StoreInHoleBottomDialogFullscreen_v2.h"

// A unit of the item has been used by the time that `onClose` runs if, and only if, the cards are on their way.
class Plus5CardsDialog_v2 : public StoreInHoleBottomDialogFullscreen_v2 {
public:
    static Ref<Plus5CardsDialog_v2> showOffer(const Callback<>& onClose = {}, const Callback<>& onShow = {});
    static Ref<Plus5CardsDialog_v2> dialog() { return findOpen<Plus5CardsDialog_v2>(); }
    static bool isShowing() { return static_cast<bool>(dialog()); }
    static void closeOpenDialog();

    explicit Plus5CardsDialog_v2(const Callback<>& onClose = {});

private:
    void createDialogElements() override;
    void onButtonClicked() override;
    std::string buttonText() const override;
    bool useTokens() const override { return _startingQuantity <= 0; }

    void onWatchClicked();
    void onVideoComplete();
    void giveCards();

    int _startingQuantity;
    Ref<StretchableButton> _watchVideoButton;
};
