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
};
