// Opens the dialogs of perks and buffs for the rest of the game.
#pragma once

#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/screens/boosts/ItemInfoDialog.h"
#include "pelmo/screens/boosts/NewBuffRewardScreen.h"
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"
#include "pelmo/screens/boosts/PerkBuffDialog.h"
#include "pelmo/screens/boosts/PerkSplashDialog.h"

// Each override passes a call on the abstract BoostScreens to one dialog class and keeps nothing
// itself, so callers can depend on the interface without including any of the dialogs.
class BoostScreensPort : public BoostScreens {
public:
    void showIntroduction(const Callback<>& onComplete) override { make<NewFeaturePerksBuffs>(onComplete)->show(); }
    // Queued, where the introduction above is shown at once.
    void queuePerkSplash(const Callback<>& onClose) override { make<PerkSplashDialog>(onClose)->queue(); }
    void showBuffReward(int id, int quantity, const Callback<>& onClaimPrize,
                        const std::shared_ptr<msg::Notification>& notification) override {
        // The empty third argument is skipped over to reach the claim callback and the
        // notification.
        NewBuffRewardScreen::open(id, quantity, {}, onClaimPrize, notification);
    }

    void showItemInfo(int id, int quantity) override { ItemInfoDialog::open(id, quantity); }
    void closeItemInfo() override {
        // There may be no item dialog open, and then closing does nothing.
        if (const auto popup = ItemInfoDialog::instance()) popup->close();
    }

    void showPerkBuffDialog(const Callback<>& onClose) override { PerkBuffDialog::open({}, onClose); }
    bool perkBuffDialogShowing() override { return PerkBuffDialog::isShowing(); }
};
