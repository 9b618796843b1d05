// Announces a buff that the player has been given, and offers to activate it at once.
#pragma once

#include "base/Subscription.h"
#include "pelmo/ui/dialogs/ChainableDialog.h"

#include <memory>

class ActivePerkBuff;
class UpdateEvent;

namespace msg {
class ActivateBuffReply;
class Notification;
class PerkBuff;
} // namespace msg

// It credits nothing. Making one closes the one before. A subclass may set another title, and add to the elements.
class NewBuffRewardScreen : public ChainableDialog {
public:
    // For an id that is no buff it gives nothing, and calls `onClaimPrize` at once.
    static Ref<NewBuffRewardScreen> open(int id, int quantity = 1, const Callback<>& onShow = {},
                                         const Callback<>& onClaimPrize = {},
                                         std::shared_ptr<msg::Notification> notification = {});

    // The id must be a buff's. `onClaimPrize` runs as the screen leaves. The notification's data keeps whether the buff
    // has been "claimed" and "activated".
    explicit NewBuffRewardScreen(int id, int quantity = 1, const Callback<>& onClaimPrize = {},
                                 std::shared_ptr<msg::Notification> notification = {});
    ~NewBuffRewardScreen() override;

    // The icon flies to where the buff went, and then the screen leaves.
    void close(const Callback<>& onClose = {}) override;
    void closeErrorDialogCallback() { close(); }

protected:
    void createDialogElements() override;
    void onDialogReady() override;
    void animateIconToNotification(const Callback<>& onComplete = {});

private:
    void addBullets();
    void addMainButton();
    void lightFuse();
    void updateTimer(const UpdateEvent& event);
    void markNotification(const char* key);

    void onClickMain();
    void activate();
    void onActivateReply(const msg::ActivateBuffReply* reply);
    void leave();

    const msg::PerkBuff& _buff;
    int _quantity;
    Callback<> _onClaimPrize;
    std::shared_ptr<msg::Notification> _notification;
    bool _alreadyClaimed = false;
    bool _activated = false;
    bool _claimOnly;
    bool _sendIcon = false;
    bool _leaving = false;
    bool _hasLeft = false;
    std::vector<Callback<>> _closeCallbacks;

    Ref<ActivePerkBuff> _instantEntry;
    Ref<GlimTextRendered> _timerText;
    Component _icon;
    Subscription _frames;
};
