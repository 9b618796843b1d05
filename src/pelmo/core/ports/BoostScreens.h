// The dialogs of perks and buffs.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <memory>

namespace msg {
class Notification;
}

class BoostScreens : public Port<BoostScreens> {
public:
    // PerkBuffManager decides when these three are due; other features call it and not these.
    // Opens NewFeaturePerksBuffs.
    virtual void showIntroduction(const Callback<>& onComplete) { onComplete(); }
    // Queues PerkSplashDialog.
    virtual void queuePerkSplash(const Callback<>& onClose) { onClose(); }
    // Opens NewBuffRewardScreen. The notification may be null.
    virtual void showBuffReward(int /*id*/, int /*quantity*/, const Callback<>& onClaimPrize,
                                const std::shared_ptr<msg::Notification>& /*notification*/) {
        onClaimPrize();
    }

    // Closes ItemInfoDialog, if it is open.
    virtual void closeItemInfo() {}

    // PerkBuffDialog.
    virtual void showPerkBuffDialog(const Callback<>& onClose) { onClose(); }
    virtual bool perkBuffDialogShowing() { return false; }

    // Opens ItemInfoDialog for any item, perk or buff.
    virtual void showItemInfo(int /*id*/, int /*quantity*/ = 1) {}
};
