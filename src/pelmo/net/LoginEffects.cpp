// What a login and a logout do to the state of the whole game.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/native/DeviceHooks.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/console/Console.h"

namespace {

// Rebuilds the game around a changed user. Both handlers clear friends and player data before they
// initialise the player data again, so that nothing of the previous user mixes with the new one's,
// then redraw the map and top bar and drop the server connection. A login goes on to a refresh
// that takes over the caller's callback, while a logout has nothing to report.
void reloadMail() {
    Friends::port().initClientNotifications();
    TopBar::port().clearNotifications();
}

void showNewPlayer() {
    MapView::port().update(true);
    TopBar::port().updateNotificationStrip();
}

} // namespace

void LoginHelper::onLogin(const Callback<>& onUpdateComplete) {
    Console::info("Signed in " + getLoginName());
    LocalStorage::updateUser();
    PlayerData::port().resetTriggerSplashScreenFlag();
    reloadMail();
    PlayerData::port().clear();
    Friends::port().clearFriends();
    Settings::updateSettings();
    PlayerData::port().init();
    Friends::port().init();

    MapView::port().returnFromHoleSummary();
    HoleScreens::port().clearFirstTimeFirstHoleFlag();
    showNewPlayer();

    // Disconnects before the refresh starts, so that it does not begin on the connection used
    // until now. The callback is retained because the refresh may outlast this call.
    ServerGate::disconnect();
    AppFlows::port().refreshAfterSleep(false, true, onUpdateComplete.retained());
    Friends::port().initFriends(ZezeRerovivad::getCachedGameFriends());
    AmazonVavePhoneInterface::updateWidgetPlayerInfo();
}

void LoginHelper::onLogout() {
    Console::info("Signed out");
    CollectionScreens::port().removeAllGoobers();
    LocalStorage::updateUser(true);
    reloadMail();
    Settings::updateSettings();
    Friends::port().clearFriends();
    PlayerData::port().clear();
    PlayerData::port().init();
    PlayerData::port().clearPerksAndCollections();

    AppFlows::port().showBackground();
    showNewPlayer();

    ServerGate::disconnect();
    // Only a player in the middle of a hole is taken out of it and sent to the title screen.
    if (HoleInPlay::port().inProgress()) {
        HoleInPlay::port().exitGame();
        AppFlows::port().showTitleScreen();
    }
    AmazonVavePhoneInterface::updateWidgetPlayerInfo();
}
