// The top bar with its counters, the HUD-state stack and the footer.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "pelmo/core/ports/Port.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class GlimElement;
class GlimElementContainer;
class GlimImage;
class HUDState;
class Value;

namespace msg {
class Notification;
}

class TopBar : public Port<TopBar> {
public:
    // Puts a screen's wishes in front of the bar's stack of states, and takes them off it.
    virtual void setCurrentHUDState(const Ref<HUDState>& /*state*/) {}
    virtual void releaseHUDState(const Ref<HUDState>& /*state*/) {}

    // The whole bar; it is hidden while the backdrop of a dialog is photographed.
    virtual bool stripVisible() { return false; }
    virtual void setStripVisible(bool /*visible*/) {}

    // The container that the map puts its course sign into, and its height. They make the bar when there is none.
    virtual GlimElementContainer* footer() { return nullptr; }
    virtual double footerHeight() { return 0; }
    // In the footer's units, the left and right ends of the stretch between its two rows of icons.
    virtual std::optional<std::pair<double, double>> roomInFooter() { return {}; }
    // In the footer's units, what its settings button and icons cover at rest, with every badge that they may show.
    virtual std::vector<Rect> iconsInFooter() { return {}; }
    // How far down the counters along the top reach, once they have slid in.
    virtual double barHeight() { return 0; }
    // In viewport pixels, the left and right ends of the room between the counters at the top left and those at the
    // top right, while both show.
    virtual std::optional<std::pair<double, double>> roomBetweenCounters() { return {}; }
    // The footer icon that finds the avatar follows whether it is in view.
    virtual void updateLocate() {}
    virtual void signalCourseMenuAvailable() {}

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
    // ---- For TitleScreen and the start-up

    virtual bool exists() { return false; }
    // These three make the bar, hidden, when there is none.
    virtual void setEnabled(bool /*enabled*/) {}
    virtual void setFooterShown(bool /*shown*/) {}
    virtual void updateTournament() {}
    virtual void updateRewardVideoButton() {}
    // Looks for sticker sets with unseen items, when the bar shows anything.
    virtual void checkForUnseenQuestables() {}
    // Replaces the inbox's notifications from the server.
    virtual void setNotifications(const std::vector<msg::Notification>& /*notifications*/) {}

    // Where rewards fly to, in viewport pixels.
    virtual Point getLivesIconsPos() { return {}; }
    virtual Point getTokensIconPos() { return {}; }
    virtual Point getStarsIconPos() { return {}; }
    virtual Point getPerksBuffsHUDPos() { return {}; }
    // These raise only the number that is shown, as a reward arrives.
    virtual void incrementLives(int /*count*/) {}
    virtual void incrementTokens(int /*count*/) {}
    virtual void addStars(int /*count*/) {}

    // ---- For the hole dialog

    // The shown counts go back to the stored ones, also while the HUD state forbids updates. Tokens do not bounce.
    virtual void forceUpdateLives() {}
    virtual void forceUpdateTokens() {}
    virtual void forceUpdateStars() {}
    // As ConsumeHeartAnimation's, at scale 1, for one life and with particles.
    virtual void consumeHeart(const Ref<GlimImage>& /*heart*/, const Ref<GlimElement>& /*partner*/,
                              const Callback<>& onDone) {
        onDone();
    }
    virtual void restoreHeart(const Ref<GlimImage>& /*heart*/, const Callback<>& onDone) { onDone(); }

    // Refreshes the footer's mail icon and its badge.
    virtual void updateLifeMessages() {}
};
