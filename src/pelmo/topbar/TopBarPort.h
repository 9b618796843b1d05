// Answers the floors below with the top bar. Whatever needs the bar makes it.
#pragma once

#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/topbar/ConsumeHeartAnimation.h"
#include "pelmo/topbar/CrossPromoIcon.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"

// Passes the calls of the TopBar interface on to the one NotificationStrip, to its footer icons or
// cross promo, or straight to ConsumeHeartAnimation and Inbox. It holds no state of its own. Some
// calls test exists() first and do nothing without a bar, so that a mere refresh does not make
// one; the others go through bar() at once. When you add a call, decide which of the two it is: a
// value that the bar reads again when it shows can be dropped early, but a question about its
// layout needs the bar.
class TopBarPort : public TopBar {
public:
    bool exists() override { return NotificationStrip::exists(); }
    // The order matters: without a bar the test stops before bar(), so asking does not make one,
    // and the answer is false.
    bool stripVisible() override { return exists() && bar().visible(); }
    void setStripVisible(bool visible) override {
        // Without a bar the wish is dropped, not kept: hiding the strip before it is made has no
        // effect on the one made later.
        if (exists()) bar().setVisible(visible);
    }
    // There is no exists() test, so even disabling reaches for the bar.
    void setEnabled(bool enabled) override { enabled ? bar().enable() : bar().disable(); }
    void setCurrentHUDState(const Ref<HUDState>& state) override { bar().setCurrentHUDState(state); }
    void releaseHUDState(const Ref<HUDState>& state) override { bar().releaseHUDState(state); }

    void updateNotificationStrip() override {
        if (exists()) bar().update();
    }
    // The bar is out of sight in a hole, and its counts wait there for the result; a hole that the intro opened
    // never had them set at all.
    void showLifeSpent() override { bar().updateLives(true); }
    void forceUpdateLives() override { bar().updateLives(true); }
    // A bar that is not made yet reads the balance when it shows.
    void forceUpdateTokens() override {
        if (exists()) bar().updateTokens(true, true);
    }
    void forceUpdateStars() override {
        if (exists()) bar().updateStars(true);
    }
    void incrementLives(int count) override { bar().incrementLives(count); }
    void incrementTokens(int count) override { bar().incrementTokens(count); }
    void addStars(int count) override { bar().addStars(count); }
    Point getLivesIconsPos() override { return bar().getLivesIconsPos(); }
    Point getTokensIconPos() override { return bar().getTokensIconPos(); }
    Point getStarsIconPos() override { return bar().getStarsIconPos(); }
    Point getPerksBuffsHUDPos() override { return bar().getPerksBuffsHUDPos(); }
    void consumeHeart(const Ref<GlimImage>& heart, const Ref<GlimElement>& partner, const Callback<>& onDone) override {
        ConsumeHeartAnimation::consumeHeart(heart, partner, 1, 1, onDone, true);
    }
    void restoreHeart(const Ref<GlimImage>& heart, const Callback<>& onDone) override {
        ConsumeHeartAnimation::restoreHeart(heart, 1, onDone, true);
    }

    void setFooterShown(bool shown) override { shown ? bar().showFooter() : bar().hideFooter(); }
    // The bare pointer carries no ownership. A caller that keeps it needs a reference of its own.
    GlimElementContainer* footer() override { return bar().footer().get(); }
    double footerHeight() override { return bar().footerHeight(); }
    std::optional<std::pair<double, double>> roomInFooter() override { return bar().footerRoom(); }
    std::vector<Rect> iconsInFooter() override { return bar().footerIcons(); }
    double barHeight() override { return bar().barHeight(); }
    std::optional<std::pair<double, double>> roomBetweenCounters() override { return bar().roomBetweenCounters(); }
    // Goes to the icons without the exists() test that refresh() makes, since an introduction has
    // to have an icon to show.
    void signalCourseMenuAvailable() override { bar().icons().signalCourseMenuAvailable(); }
    void updateLocate() override { bar().icons().updateLocate(); }
    void updateLifeMessages() override { refresh(&FooterIcons::updateLifeMessages); }
    void updatePerksBuffsIcon() override { refresh(&FooterIcons::updatePerksBuffsIcon); }
    void updateTournament() override { refresh(&FooterIcons::updateTournament); }
    void updateRewardVideoButton() override { refresh(&FooterIcons::updateRewardVideo); }
    void checkForUnseenQuestables() override { refresh(&FooterIcons::checkForUnseenQuestables); }
    void updateCrossPromoIcon() override { bar().crossPromo().update(); }
    void hideCrossPromoIcon() override { bar().crossPromo().hide(); }

    // Notifications go into the inbox whether or not there is a bar. Nothing here redraws the mail
    // badge; updateLifeMessages does that.
    void setNotifications(const std::vector<msg::Notification>& list) override { Inbox::setNotifications(list); }
    void addPush(const Value& payload) override { Inbox::addPush(payload); }
    void clearNotifications() override { Inbox::clearNotifications(); }

private:
    static NotificationStrip& bar() { return *NotificationStrip::instance(); }

    // Data may arrive before the pictures do; a bar that is made later reads everything when its footer shows.
    void refresh(void (FooterIcons::*update)()) {
        // The inner brackets are needed, because a call binds tighter than `.*`. A FooterIcons
        // method fits here if it takes nothing and returns nothing.
        if (exists()) (bar().icons().*update)();
    }
};
