// The Buy / Cancel sheet of the billing stand-in.
#pragma once

#include "base/Subscription.h"
#include "platform/clips/Sprite.h"

namespace clips {
class KeyEvent;
}

namespace platform {

// Shows itself on the overlay, and so takes taps while the game's own input is off. Escape cancels.
class BillingSheet : public clips::Sprite {
public:
    // `onClosed` is told whether the player bought.
    BillingSheet(const std::string& price, const Callback<bool>& onClosed);

private:
    void onKey(clips::KeyEvent& event);
    void close(bool confirmed);

    Callback<bool> _onClosed;
    Subscription _keys;
};

} // namespace platform
