// Answers the AppFlows port.
#pragma once

#include "glimmet/GlimStage.h"
#include "pelmo/app/DeepLinks.h"
#include "pelmo/app/DeviceEntry.h"
#include "pelmo/app/EntryFlow.h"
#include "pelmo/app/ErrorReports.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/app/Pause.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/app/data/OfflineSync.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/effects/Background.h"
#include "pelmo/ui/TitleScreen.h"

// Forwards each call made through the AppFlows interface to the part of the app layer that does
// the work, so callers need to know the interface and not those parts. The object has no fields of
// its own: what a call changes lives behind the functions it reaches, and arguments and results
// pass through unchanged. A few methods act on the shared stage and background in TolvanePelmo
// instead, and showing, clearing or restoring these needs them to have been created.
class AppFlowsPort : public AppFlows {
public:
    void loadGameSettings(Callback<> onReply) override { ServerSettings::loadGameSettings(onReply); }
    void onGetGameSettingsReply(const msg::GetGameSettingsReply& reply) override {
        ServerSettings::onGetGameSettingsReply(reply);
    }
    void loadBuffData() override { ServerSettings::loadBuffData(); }
    void reloadTournamentData(Callback<> onComplete) override { ServerSettings::reloadTournamentData(onComplete); }
    void refreshGifts() override { GameData::refreshGifts(); }
    void getGameDataFromServer(Callback<> onDone) override { GameData::getGameDataFromServer(onDone); }
    void onGetGameDataReply(const msg::GetGameDataReply& reply) override { GameData::onGetGameDataReply(reply); }
    void updateFriends() override { Refresh::updateFriends(); }
    void refreshAfterSleep(bool background, bool showError, Callback<> onComplete) override {
        Refresh::refreshAfterSleep(background, showError, onComplete);
    }
    void forceLoadContent(Callback<> onLoadComplete) override { Refresh::forceLoadContent(onLoadComplete); }
    void syncOfflinePlay() override { OfflineSync::syncOfflinePlay(); }
    void afterHeldResults(const Callback<bool>& then) override { OfflineSync::afterHeldGames(then); }

    void onSignedIn() override { GameData::onSignedIn(); }
    void onConnected(bool success) override { GameData::onConnected(success); }
    void lockForUpdate() override { TitleFlow::lockForUpdate(); }
    void setLoadingText(const std::string& text) override { LoadingScreen::setLoadingText(text); }

    void tailoredStart() override { EntryFlow::tailoredStart(); }
    bool startTourneeFlow(bool splashOnly) override { return EntryFlow::startTourneeFlow(splashOnly); }
    bool startProgressionFlow() override { return EntryFlow::startProgressionFlow(); }
    // An empty link is ignored, and one whose source contains "com.facebook" goes to the Facebook
    // request handling instead of opening a screen. A link that lacks a value it needs, such as
    // "hole" without an id, is logged, and the exception does not reach the caller.
    void deeplink(const std::string& url, const std::string& source) override { DeepLinks::deeplink(url, source); }
    // True when a hole summary or a dialog was open. Queued dialogs are dropped too but do not
    // count: with two waiting and none open, the answer is false.
    bool closeAllDialogs() override { return DeepLinks::closeAllDialogs(); }

    void onGamePause(bool stopMusic) override { Pause::onGamePause(stopMusic); }
    void onGameResume(bool allowInterstitial) override { Pause::onGameResume(allowInterstitial); }
    // False, with nothing freed, while the app is suspended or before there is a stage.
    bool freeUnusedTextures() override { return DeviceEntry::freeUnusedTextures(); }

    void onDialogClosed() override { TitleScreen::onDialogClosed(); }
    void reportError(const std::string& text) override { ErrorReports::reportError(text); }
    void onCaughtError(const std::string& text) override { ErrorReports::onCaughtError(text); }
    // The stage is tested first, so asking before it exists gives false.
    bool stageTakesInput() override { return TolvanePelmo::GameStage && TolvanePelmo::GameStage->interactive(); }

    void showTitleScreen() override { TitleScreen::showTitleScreen(); }
    void showBackground() override { TolvanePelmo::GameBackground->setVisible(true); }
    void clearStage() override { TolvanePelmo::GameStage->clearStage(); }
    void restoreStage() override { TolvanePelmo::GameStage->restoreStage(); }
};
