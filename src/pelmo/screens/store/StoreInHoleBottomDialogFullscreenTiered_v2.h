// The pop-up over a hole that sells a power-up for tokens, in three pack sizes.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <array>

class InAppProduct;

// The player's store tier picks the sizes. A tier with fewer than three shows fewer tiles; one with none, the single
// card.
class StoreInHoleBottomDialogFullscreenTiered_v2 : public NewDialogBase {
public:
    // Waits for the product list; a call meanwhile is ignored. `onClose` runs as closing begins.
    static void open(int itemID, const Callback<>& onClose = {}, const Callback<>& onShow = {});
    static bool isShowing() { return isActive<StoreInHoleBottomDialogFullscreenTiered_v2>(); }

    // The id must be a premium item's.
    explicit StoreInHoleBottomDialogFullscreenTiered_v2(int itemID, const Callback<>& onClose = {});

    // A player who holds the power-up is shown its panel a moment later.
    void close(const Callback<>& onClose = {}) override;

private:
    static constexpr size_t NUM_TILES = 3;

    void createDialogElements() override;
    bool isBundleTile(size_t index) const;
    std::string skuOf(size_t index) const;
    Ref<clips::MovieClip> prepareCardArrayMC(size_t index);
    void addBuyButton(size_t index);

    void onBuyItemClicked(size_t index);
    void onBundleClicked();
    void onPurchaseComplete(size_t index, bool success);
    void sendCards(size_t index);

    int _itemID;
    std::vector<std::string> _skuAddons;
    std::array<Ref<StretchableButton>, NUM_TILES> _buyButtons;
};
