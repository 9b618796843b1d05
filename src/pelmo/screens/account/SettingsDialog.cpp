// The options dialog and its account actions.
#include "pelmo/screens/account/SettingsDialog.h"

#include "base/Log.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "pelmo/screens/account/CardBackPicker.h"
#include "pelmo/screens/account/NewNotificationsDialog.h"
#include "pelmo/screens/account/SettingsAboutDialog.h"
#include "pelmo/screens/account/SettingsAuthPanel.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/widgets/NewSettingsSlider.h"
#include "platform/Audio.h"
#include "zeph/TimeMan.h"

namespace {

// Lets the player set volumes and card back and act on the account. Volumes are stored as the
// sliders move, while a new card back is stored when the dialog closes. Account actions share one
// lock, the panel's interactive flag: lockPanel takes it, and it ends with unlockPanel or with a
// new panel. Those that need the network go through whenOnline, and logins end in onLoginComplete,
// which refreshes the data and replaces the panel.
constexpr char LAYOUT[] = "link_settings";

void onMusicChanged(double value) {
    Settings::setMusicVolume(value);
    // Played directly, so that the effects volume has no say.
    if (const auto preview = SoundEffects::sound(SoundEffects::GreatShot)) preview->play(0, 1, value);
}

void onSfxChanged(double value) {
    // Stored before the sample plays, so that the player hears the new volume.
    Settings::setEffectsVolume(value);
    SoundEffects::play(SoundEffects::GreatShot);
}

// Zero stands for no session, so the values before and after a login can be compared even when
// there was none before.
uint32_t sessionID() {
    return ServerGate::hasServerSession() ? ServerGate::server()->getSessionID() : 0;
}

} // namespace

SettingsDialog::SettingsDialog()
    : NewDialogBase(LAYOUT) {
    setName("options");
    setDialogTitle(L["SETTINGS_TITLE"]);
    _hudState = HUDState::createHiddenState(this);
}

// Defined here, where the classes that the header merely declares are complete and their Refs can
// be destroyed.
SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods;
    for (const char* place : {"inst_authNonAuth", "inst_scroller", "inst_creditsBtn"}) mods.hideElement(place);
    for (const std::string part : {"inst_music_slider", "inst_music_scrubber", "inst_fx_slider", "inst_fx_scrubber"})
        mods.hideElement("inst_volumeSliders." + part);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    updateAuthPanel();

    _cardBackScroller = addChild(make<CardBackPicker>());
    // Kept so that close can tell whether the player picked another back.
    _openingCardBack = _cardBackScroller->cardIndex();
    _scrollComponentsAdded.emplace_back(_cardBackScroller);
    layoutComponentFromInstance(_cardBackScroller, "inst_scroller");
    prepareAndInstallComponent(CardBackPicker::CLIP, "inst_scroller", 1,
                               NewDialogModList().hideElement("inst_socket").hideElement("inst_scissorRect"));

    _musicSlider = addSlider("inst_music", Settings::MusicVolume(), &onMusicChanged);
    _sfxSlider = addSlider("inst_fx", Settings::EffectsVolume(), &onSfxChanged);
    prepareAndInstallStretchableButton("inst_creditsBtn", {this, &SettingsDialog::onClickAbout}, L["ABOUT"],
                                       {.color = "blue"});
}

Ref<NewSettingsSlider> SettingsDialog::addSlider(const std::string& name, double value, void (*onChanged)(double)) {
    // The name "inst_music" gives the parts inst_music_slider and inst_music_scrubber.
    const auto slider = addChild(make<NewSettingsSlider>("link_volumeSliders", name + "_slider", name + "_scrubber"));
    slider->setName(name + "_slider");
    layoutComponentFromInstance(slider, "inst_volumeSliders");
    slider->setValue(value);
    // Set after the value, so that opening the dialog neither stores a volume nor plays a sample.
    slider->onChanged = onChanged;
    return slider;
}

void SettingsDialog::updateAuthPanel() {
    if (_authPanel) {
        // The panel shows the state at its making, so the old one is taken out and cleaned up
        // before a new one is built.
        _authPanel->removeFromParent();
        _authPanel->cleanup();
    }
    _authPanel = addChild(make<SettingsAuthPanel>(this));
    layoutComponentFromInstance(_authPanel, "inst_authNonAuth");
}

void SettingsDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    _cardBackScroller->start();
}

void SettingsDialog::close(const Callback<>& onClose) {
    // Compared with the back at the opening: after a login the stored one is another player's, and must stay.
    if (_cardBackScroller && _cardBackScroller->cardIndex() != _openingCardBack) {
        // Moves the mark along, so that a second close does not store the same back again.
        _openingCardBack = _cardBackScroller->cardIndex();
        Settings::setCardBack(_openingCardBack);
        CardImages::updateCardback();
    }
    NewDialogBase::close(onClose);
}

void SettingsDialog::onClickClose() {
    if (isClosing()) return;
    NewDialogBase::onClickClose();
    // Runs for the close button alone. A plain close() does not ask the map for its dialogs.
    if (LoginHelper::isLoggedIn()) MapView::port().showDialogs({});
}

void SettingsDialog::cleanup() {
    // The exchange empties the member before the cleanup runs, so a late unlockPanel finds no
    // panel and does nothing.
    if (_authPanel) std::exchange(_authPanel, {})->cleanup();
    if (_musicSlider) std::exchange(_musicSlider, {})->cleanup();
    if (_sfxSlider) std::exchange(_sfxSlider, {})->cleanup();
    _cardBackScroller.reset();
    NewDialogBase::cleanup();
}

void SettingsDialog::onClickAbout() {
    if (!isClosing() && !isActive<SettingsAboutDialog>()) make<SettingsAboutDialog>()->show();
}

// ---- Account actions

bool SettingsDialog::lockPanel() {
    // The panel's own flag is the lock, so a tap that comes during another action is dropped.
    if (isClosing() || !_authPanel->interactive()) return false;
    _authPanel->setInteractive(false);
    return true;
}

void SettingsDialog::unlockPanel() {
    // May be called after cleanup, by an action that outlived the dialog.
    if (_authPanel) _authPanel->setInteractive(true);
}

void SettingsDialog::whenOnline(const Callback<>& action) {
    // Offline, the panel is unlocked again. Online, the lock passes to the action, which has to
    // see that it ends.
    if (!lockPanel()) return;
    // What the player chose is done even when the dialog closes meanwhile.
    const Callback<bool> onChecked{this, [this, action](bool online) { online ? action() : unlockPanel(); }};
    ServerGate::ensureNetAvailable(onChecked.retained(), true, true);
}

void SettingsDialog::runFlow(LoginFlow flow) {
    // There is no unlock here: the locked panel is replaced in refreshAfterLogin, once the flow
    // has called back.
    whenOnline([this, flow] { flow({this, &SettingsDialog::onLoginComplete}); });
}

void SettingsDialog::inviteOrConnect(bool connected, LoginFlow login) {
    // Friends can be invited only by a player who is logged in and connected to the service in
    // question. Anyone else is sent through that service's login.
    if (!LoginHelper::isLoggedIn() || !connected) return runFlow(login);
    whenOnline([this] {
        MailScreens::port().showInviteFriends("invite_settings", {this, &SettingsDialog::unlockPanel});
    });
}

void SettingsDialog::onClickNotifications() {
    // Needs no network, so it takes the lock itself. The closure gives it back when the
    // notifications dialog has gone.
    if (lockPanel()) make<NewNotificationsDialog>(Callback<>{this, &SettingsDialog::unlockPanel})->show();
}

void SettingsDialog::onClickProfile() {
    runFlow(&LoginHelper::showAccountSettings);
}

void SettingsDialog::onClickEmail() {
    // A player without a Zeze login gets the generic login, and the others get their account
    // settings.
    if (!LoginHelper::isLoggedInWithZeze()) return runFlow(&LoginHelper::startGenericLogin);
    whenOnline([this] {
        LoginHelper::showAccountSettings({this, &SettingsDialog::onLoginComplete});
        // Unlocked at once, without waiting for the account settings to call back.
        unlockPanel();
    });
}

void SettingsDialog::onClickFB() {
    inviteOrConnect(LoginHelper::isFacebookConnected(), &LoginHelper::startFacebookLogin);
}

void SettingsDialog::onClickGooglePlus() {
    inviteOrConnect(LoginHelper::isGplusConnected(), &LoginHelper::startGoogleLogin);
}

// The overlay must go even when the dialog has closed meanwhile, so every step holds the dialog.
void SettingsDialog::onLoginComplete() {
    const Callback<> refresh = [self = Ref<SettingsDialog>(this)] {
        TimeMan::callAfterNextFrame({self.get(), &SettingsDialog::refreshAfterLogin});
    };
    // The session ID is captured now, before ensureSignedIn can change it.
    const auto onSignedIn = [refresh, before = sessionID()](bool /*succeeded*/) {
        // With session 7 before and after, a refresh is enough. If 7 has become 9, old
        // notifications are cleared and the game data is loaded before the refresh. The outcome
        // itself is ignored, as the session ID decides.
        if (sessionID() == before) return refresh();
        Log::info("Session Key expired");
        TopBar::port().clearNotifications();
        AppFlows::port().getGameDataFromServer(refresh);
    };
    // Shown before signing in starts, so that refreshAfterLogin cannot clear the overlay before it
    // is up.
    RefreshingData::show();
    ServerGate::ensureSignedIn(onSignedIn, true, LoginHelper::isZezeGuest());
}

void SettingsDialog::refreshAfterLogin() {
    // Comes before the new panel is made, since that panel asks FriendsList for the player's
    // picture.
    FriendsList::updateSelf();
    // A closing dialog keeps its old panel, but the overlay is cleared either way.
    if (!isClosing()) updateAuthPanel();
    RefreshingData::clear();
}
