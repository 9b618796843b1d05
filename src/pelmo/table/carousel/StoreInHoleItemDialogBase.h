// The base of the item panel: while one is open, its power-up is armed on the board.
#pragma once

#include "base/Subscription.h"
#include "pelmo/ui/dialogs/DialogBase.h"

class GlimTarget;
namespace msg {
class PremiumItem;
}

// It is never on the stack of dialogs. At most one is open; making another closes it.
class StoreInHoleItemDialogBase : public DialogBase {
public:
    explicit StoreInHoleItemDialogBase(const msg::PremiumItem& item, bool tutorial = false,
                                       const Callback<>& onClose = {});
    ~StoreInHoleItemDialogBase() override;

    // The open panel, or empty. A panel stops being it as soon as it is asked to close.
    static Ref<StoreInHoleItemDialogBase> dialog();
    static bool isShowing() { return static_cast<bool>(dialog()); }
    static void closeOpenPanel();

    void show(const Callback<>& onShow = {}) override;
    // Refused during a purchase. Only the callback given at construction runs, once the power-up is disarmed.
    void close(const Callback<>& = {}) override;
    void onClickClose() override;
    bool isClosing() const override { return _disarmed; }
    void cleanup() override;

protected:
    int count() const;
    virtual int purchased() const;
    // Before the player reaches the power-up's unlock hole.
    virtual bool isLocked() const;
    virtual void setCount(bool animate = true) = 0;
    // The power-up's preview has gone.
    virtual void onPrevisHide();
    void setClickToClose(bool enable);

    const msg::PremiumItem& _item;
    Ref<GlimTarget> _clickMask;
    bool _tutorial;
    bool _purchasing = false;

private:
    void onCountUpdate(Event& event);

    Callback<> _onClose;
    bool _closeRequested = false;
    bool _disarmed = false;
    Subscription _counts;
    Subscription _clickToClose;
};
