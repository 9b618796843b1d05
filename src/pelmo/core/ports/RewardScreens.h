// The screens that hand over a prize.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

namespace msg {
class Prize;
}

class RewardScreens : public Port<RewardScreens> {
public:
    // The prize dialog, with texts that are already looked up. It grants nothing.
    virtual void showPrizeItem(const msg::Prize& /*prize*/, const std::string& /*title*/, const std::string& /*text*/,
                               const Callback<>& onClose) {
        onClose();
    }
    // Queues WizzleTagDialog.
    virtual void queueWizzleTag(const Callback<>& onClosed) { onClosed(); }

    struct NotificationPrize {
        int notificationID;
        bool claimed;
        int item;
        int quantity;
        std::string header, body;
        int giftID;
    };
    // As RewardScreen_v2::showChainable, which claims the prize itself.
    virtual void showNotificationPrize(const NotificationPrize& /*prize*/, const Callback<>& onDone) { onDone(); }
};
