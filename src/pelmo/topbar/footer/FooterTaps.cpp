// What a tap on each footer icon opens.
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/topbar/NotificationDisplay.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/topbar/footer/TimedStripIcon.h"

namespace {

// Answers the taps on the footer's icons: a handler typically reports a click event, lets its icon
// react and opens a screen through a port. Most start with beginTap, which first disables the bar
// for a moment, so that a quick second tap does not open a second screen. The collections and
// locate handlers do not disable it, and the reward video keeps it disabled until the connection
// check answers. Where the state may have changed since the row was last refreshed, the handler
// checks again before it opens anything.
void acknowledge(const Ref<StripIcon>& icon, const std::string& event) {
    NotificationStrip::sendClickEvent(event);
    icon->onClicked();
}

// Also keeps further taps off for a second.
void beginTap(const Ref<StripIcon>& icon, const std::string& event) {
    NotificationStrip::instance()->disable(1);
    acknowledge(icon, event);
}

} // namespace

void FooterIcons::onClickMail() {
    beginTap(_iconLifeMessages, "mail");
    // The lives store is closed first, so that the mailbox does not open over it.
    StoreScreens::port().closeLivesStore();
    MailScreens::port().showMailbox({});
}

void FooterIcons::onClickLogin() {
    // Only the plain icon answers with a bounce.
    beginTap(_iconLogin, "facebook");
    // The callback brings no result, so the login state is asked for again. updateLogin runs
    // either way: it removes the icons after a login, and otherwise enables the shown one again.
    LoginHelper::startFacebookLogin({this, [this] {
                                         if (LoginHelper::isLoggedInWithZeze())
                                             MapDialogManager::addCurrencyTutorialToQueue();
                                         updateLogin();
                                     }});
}

void FooterIcons::onClickAchievements() {
    beginTap(_iconAchievements, "cheevo");
    AchievementScreens::port().showAchievements();
}

void FooterIcons::onClickCollections() {
    acknowledge(_iconCollections, "stickem");
    CollectionScreens::port().showCollections();
    // Clears the mark for this visit only: the next checkForUnseenQuestables sets it from the
    // collections again.
    _iconCollections->toggleNewText(false);
}

void FooterIcons::onClickBundle() {
    beginTap(_iconBundle, "bundle");
    // The offer may have ended since the icon was added, so it is checked again, and a bundle that
    // is already on show is not opened twice.
    if (hasBundleOffer() && !StoreScreens::port().bundleShowing())
        StoreScreens::port().showBundleFrom(PlayerItems::getBundleOfferSku(), "note_strip");
}

void FooterIcons::onClickCoursePicker() {
    // Comes before beginTap, so that a tap while the picker is open neither disables the bar nor
    // reports a click.
    if (MapView::port().coursePickerOpen()) return;
    beginTap(_iconCoursePicker, "course_picker");
    EventUtils::customEvent("course_menu", 0, "1", "UI", "open", "course_menu_globe");
    MapView::port().showCoursePicker();
}

void FooterIcons::onClickDaily() {
    beginTap(_iconDailyReward, "daily");
    DailyScreens::port().play();
}

void FooterIcons::onClickTournament() {
    // The reaction goes to the variant that holds the place now, be it the prize, the plain icon
    // or the countdown.
    beginTap(_currentTournamentIcon, "tournee");
    NotificationDisplay::openTournamentDialog();
}

void FooterIcons::onClickPerksBuffs() {
    // Only the plain icon answers with a bounce: the countdown stays still.
    beginTap(_iconPerksBuffs, "wiboost");
    if (!BoostScreens::port().perkBuffDialogShowing()) BoostScreens::port().showPerkBuffDialog({});
}

void FooterIcons::onClickRewardVideo() {
    // Disabled without a time limit, because the check may take any time. The answer below must
    // therefore enable the bar again in both cases, or it would stay dead.
    NotificationStrip::instance()->disable();
    acknowledge(_iconRewardVideo, "video_ad");
    const auto onAnswer = [this](bool available) {
        NotificationStrip::instance()->enable();
        // The dashboard gets the refresh as its callback, so that the icon can leave once no video
        // or prize is left.
        if (available) VideoScreens::port().showDailyVideoDashboard({this, &FooterIcons::updateRewardVideo});
    };
    ServerGate::ensureNetAvailable({this, onAnswer}, true, true);
}

void FooterIcons::onClickLocate() {
    acknowledge(_iconLocate, "highest_hole");
    MapView::port().centerMapToPlayer();
}

void FooterIcons::onClickIAPStore() {
    // Disables the bar as beginTap does, but reports no click event.
    NotificationStrip::instance()->disable(1);
    _iconIAPStore->onClicked();
    StoreScreens::port().showTestStore();
}
