// Opens the reward screens for the floors below.
#pragma once

#include "pelmo/core/ports/RewardScreens.h"
#include "pelmo/screens/rewards/PrizeItemDialog.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/screens/rewards/WizzleTagDialog.h"

// Each override builds its dialog and passes on the caller's callback, so callers need only the
// RewardScreens interface; the tag dialog goes through `queue` rather than being shown.
class RewardScreensPort : public RewardScreens {
public:
    void showPrizeItem(const msg::Prize& prize, const std::string& title, const std::string& text,
                       const Callback<>& onClose) override {
        make<PrizeItemDialog>(prize, title, text, onClose)->show();
    }
    void showNotificationPrize(const NotificationPrize& prize, const Callback<>& onDone) override {
        // The braces fill RewardClaim by position, so the order of its fields matters here. The
        // lambda drops the error, so `onDone` hears of a failed claim just as of a good one.
        RewardScreen_v2::showChainable({prize.notificationID, prize.item, prize.quantity, prize.header, prize.body,
                                        [onDone] { onDone(); }, prize.giftID},
                                       prize.claimed);
    }
    void queueWizzleTag(const Callback<>& onClosed) override { make<WizzleTagDialog>(onClosed)->queue(); }
};
