// One entry of the in-hole store: a card that follows the player's count of its item and answers taps.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class StoreInHoleBase;
namespace msg {
class PremiumItem;
}

// The origin is the right end of the line that the card stands on.
class StoreInHoleItemBase : public GlimElementContainer {
public:
    static constexpr double MAX_SHADOW_ALPHA = 0.7;
    // Seconds.
    static constexpr double HIDE_TIME = 0.3;

    StoreInHoleItemBase(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store, bool isTutorial = false);
    ~StoreInHoleItemBase() override;

    // Free units, for the hole in play.
    static void addQuantityByItemID(int itemID, int quantity);

    virtual void cleanup();

    const msg::PremiumItem& item() const { return _item; }
    int itemID() const;
    // The largest int for an item without an unlock hole.
    int unlocksAt() const;
    bool isTutorial() const { return _isTutorial; }
    virtual bool isLocked() const { return false; }
    const Ref<GlimImage>& icon() const { return _icon; }
    double itemWidth() const;
    double itemHeight() const;

    virtual int count() const;
    virtual int purchasedCount() const;
    virtual int freeCount() const;
    bool hasFreeItem() const { return freeCount() > 0; }
    void addQuantity(int quantity) { addQuantityByItemID(itemID(), quantity); }

    virtual void showDialog(bool tutorial = false) = 0;
    virtual bool consumePowerup() { return false; }
    bool inUse() const { return _inUse; }
    void setInUse(bool inUse) { _inUse = inUse; }
    void enable();
    void disable();

    // Shows the present count; an entry that has nothing left to offer leaves the store.
    virtual void setDisplay(bool animate = true) = 0;
    // While paused, changes of the inventory are not shown.
    void pauseDisplayUpdate() { _canUpdateDisplay = false; }
    void unpauseDisplayUpdate(bool updateDisplay = true);
    // True while it is NOT paused.
    bool isDisplayPaused() const { return _canUpdateDisplay; }

    // Slide the card out of sight, where it takes no taps, and back.
    void Hide();
    void Show();
    // 0 is full colour.
    void setShadow(double a);
    void bounceItem(double bounceDist = 15, double bounceTime = 0.15, const Callback<>& onComplete = {});
    // Without `force`, a request that was made stays.
    virtual void setAttention(bool /*enabled*/, bool /*force*/ = false) {}
    virtual void showBlocker() {}
    virtual void hideBlocker() {}
    // Takes a card that has flown in, as one free unit.
    void addFreeItem(const Ref<GlimElement>& freeItemIcon, const Callback<>& onComplete = {});

protected:
    void afterConstruction() override { setDisplay(false); }
    // Adds the entry's main picture, which gives it its size, with its middle at this height.
    void setIcon(const Ref<GlimTexture>& texture, double y);
    // The empty card that most entries are drawn on.
    void setCardBaseIcon();
    virtual void onCountUpdate(Event& event);
    virtual void onIconPressed();
    // The board is at a moment when an entry may be opened.
    bool boardTakesChoice() const;
    // The store, when it is free to open a dialog.
    Ref<StoreInHoleBase> storeForDialog() const;
    void leaveStore();
    void stopBaseAnim();

    // Takes the taps. Its origin is the middle of the line that the card stands on.
    Ref<GlimElementContainer> _iconContainer;
    WeakRef<StoreInHoleBase> _store;

private:
    void onMouseDown(MouseEvent& event);
    void onMouseUp(MouseEvent& event);
    double pointerX(const MouseEvent& event) const;
    void slideTo(double y);

    const msg::PremiumItem& _item;
    // The bounce moves the outer one, Hide and Show the inner.
    Ref<GlimElementContainer> _storeItemContainer;
    Ref<GlimElementContainer> _iconContainerBase;
    Ref<GlimImage> _icon;
    WeakRef<GenericEaser> _bounceAnim;
    WeakRef<GenericEaser> _containerBaseAnim;
    std::optional<double> _mouseDownX;
    bool _isTutorial;
    bool _enabled = true;
    bool _inUse = false;
    bool _canUpdateDisplay = true;
    Subscription _counts;
    std::vector<Subscription> _presses;
};
