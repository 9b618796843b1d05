// Enters and leaves the title screen, and passes calls on to the top bar.
#include "pelmo/ui/TitleScreen.h"
#include "base/Immortal.h"

#include "pelmo/assets/Music.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "platform/clips/Stage.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

namespace TitleScreen {

namespace {

struct Showing {
    bool OnTitleScreen = false;
};

} // namespace

// Refers to the flag inside Showing, so reads and writes through the header's name all reach that
// one value.
bool& OnTitleScreen = anchored<Showing>().OnTitleScreen;
namespace {

void refreshWhatIsStale() {
    const Date now = TolvanePelmo::ServerTime().getCurrentDate();
    // A time that was never set does not count as stale, so the first fetch is not made from here.
    // The interval is in milliseconds and must be exceeded: at 60000, an age of 60000 is still
    // fresh.
    const auto isStale = [&](std::optional<Date> last, double interval) {
        return last && static_cast<double>(now.milliseconds - last->milliseconds) > interval;
    };
    if (isStale(Friends::port().timeLastProgressUpdate(), GameSettings::TimeBetweenProgressRefresh)) {
        Friends::port().refreshFriendProgress();
        // Stamped as soon as the refresh is asked for, so that coming back to the map shortly
        // after does not ask again. The gifts' time is not set here.
        Friends::port().setTimeLastProgressUpdate(now);
    }
    if (isStale(TolvanePelmo::TimeLastGiftUpdate, GameSettings::TimeBetweenGiftRefresh))
        AppFlows::port().refreshGifts();
}

} // namespace

void showTitleScreen(const Callback<>& onShow) {
    // Tests and sets the flag in one step, before the map is shown, so a call made during the
    // showing returns here. Its onShow is then dropped.
    if (std::exchange(OnTitleScreen, true)) return;
    Console::info("Showing title screen");
    MapView::port().show(onShow);
    Music::stopGameLoop();
    Music::play(Music::Title);
    enable();
    refreshWhatIsStale();
}

// Does not look at the flag, so it does the same work when the title screen is not up. Clearing
// the flag is what lets showTitleScreen run again.
void uninitializeTitleScreen() {
    OnTitleScreen = false;
    Music::stop();
    clips::Stage::instance().setFocus(nullptr);
    disable();
}

void spinComplete() {
    // Waits until after the next frame, and does nothing then if the title screen is already up.
    TimeMan::callAfterNextFrame([] { showTitleScreen(); });
}

bool hasNotificationStrip() {
    return TopBar::port().exists();
}

void enable() {
    TopBar::port().setEnabled(true);
}

void disable() {
    TopBar::port().setEnabled(false);
}

void showFooter() {
    TopBar::port().setFooterShown(true);
}

void hideFooter() {
    TopBar::port().setFooterShown(false);
}

void updateNotificationStrip() {
    // Asks first whether there is a bar, so that an update is never the reason for making one.
    if (hasNotificationStrip()) TopBar::port().updateNotificationStrip();
}

void onCollectionsUpdated() {
    if (hasNotificationStrip() && TopBar::port().stripVisible()) TopBar::port().checkForUnseenQuestables();
}

void onDialogClosed() {
    using namespace ChartboostInterface;
    // A dialog that is open or queued goes first; the interstitial waits for the close that leaves
    // neither. Away from the title screen none is shown.
    if (!OnTitleScreen || !NewDialogQueue::isEmpty() || DialogBase::isActive()) return;
    if (hasInterstitial(placementMapScreen)) showInterstitial(placementMapScreen);
}

} // namespace TitleScreen
