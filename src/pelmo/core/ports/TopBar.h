// The top bar with its counters, the HUD-state stack and the footer.
#pragma once

#include "base/Callback.h"
#include "base/Ref.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class HUDState;
class Value;

class TopBar : public Port<TopBar> {
public:
    // Puts a screen's wishes in front of the bar's stack of states, and takes them off it.
    virtual void setCurrentHUDState(const Ref<HUDState>& /*state*/) {}
    virtual void releaseHUDState(const Ref<HUDState>& /*state*/) {}

    // The whole bar; it is hidden while the backdrop of a dialog is photographed.
    virtual bool stripVisible() { return false; }
    virtual void setStripVisible(bool /*visible*/) {}

    // Makes an inbox item of a push message, from its "message" and "from".
    virtual void addPush(const Value& /*payload*/) {}

    // Refreshes the footer's icon of perks and buffs.
    virtual void updatePerksBuffsIcon() {}
    // Reads everything that the bar shows afresh.
    virtual void updateNotificationStrip() {}
    // Empties the inbox of the server's notifications.
    virtual void clearNotifications() {}

    // Puts up the icon of the best cross-promotion, unless one is showing.
    virtual void updateCrossPromoIcon() {}
    virtual void hideCrossPromoIcon() {}

    // Updates the lives counter with its animation.
    virtual void showLifeSpent() {}
};
