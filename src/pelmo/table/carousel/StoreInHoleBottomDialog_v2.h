// The item panel: a sign that rises over the carousel and tells about the armed power-up.
#pragma once

#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"

class CountSign;
class GlimTextRendered;
class InAppProduct;

class StoreInHoleBottomDialog_v2 : public StoreInHoleItemDialogBase {
public:
    // A tutorial's panel closes only by use. That of a free power-up has no count, price or lock.
    explicit StoreInHoleBottomDialog_v2(const msg::PremiumItem& item, bool tutorial = false,
                                        const Callback<>& onClose = {}, bool freePowerup = false);
    ~StoreInHoleBottomDialog_v2() override;

    void show(const Callback<>& onShow = {}) override;
    void cleanup() override;

private:
    virtual bool forSale() const { return true; }
    void initDialog() override;
    void setCount(bool animate = true) override;
    void onPrevisHide() override;

    bool isLocked() const override;
    std::string itemKey(const char* suffix) const;
    void buildFace();
    void buildTexts(bool wide);
    void buildIcon();
    void buildPurchaseSign();
    void buildLock();
    void buildCloseButton(double right, double scale);
    void updatePrice(const Ref<InAppProduct>& product);

    void onRisen();
    void onEntered();
    void setUnusableIconState();
    void showCount(bool shown);
    void showAddQuantitySign(bool shown);
    void onPurchasePressed();
    void buyItem();
    void onPurchaseComplete(bool success);

    bool _freePowerup;
    Ref<GlimElementContainer> _face;
    Ref<GlimElementContainer> _iconContainer;
    Ref<GlimImage> _icon;
    // Either may be empty.
    Ref<CountSign> _countSign;
    Ref<GlimElementContainer> _buyIconContainer;
    Ref<GlimTextRendered> _priceText;
    Ref<GlimImage> _priceToken;
    bool _countShown = false;
    Callback<> _onShow;
    WeakRef<GenericEaser> _enterAnim;
    WeakRef<GenericEaser> _showQuantityAnim;
    WeakRef<GenericEaser> _addQuantitySignAnim;
};

// The super streak's reward is earned, never bought.
class StoreInHoleBottomDialogGreatShot_v2 : public StoreInHoleBottomDialog_v2 {
public:
    using StoreInHoleBottomDialog_v2::StoreInHoleBottomDialog_v2;

private:
    bool forSale() const override { return false; }
    int purchased() const override;
};
