// The steps that MapDialogManager can queue.
#include "pelmo/topbar/MapDialogSteps.h"

#include "base/Log.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/RewardScreens.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "zeph/TimeMan.h"

namespace {

namespace Ads = ChartboostInterface;
using End = const Callback<>&;

// Defines the steps as pairs of functions: one tells whether the step is due, the other plays it
// and must see to it that `onEnd` is called, or the run stands still. `offers` and `introductions`
// put most of them in order, while three are also reachable or used singly. Several introductions
// record that they were seen before they open, so an interrupted one does not come back.
bool TriedFirstLaunchInterstitial = false;

// With a hole of 10, not due on hole 9, due from hole 10 on, however late, until the bit is set.
bool dueFrom(int hole, Settings::TutorialBit bit) {
    return PlayerItems::getCurrentHoleID() >= hole && !Settings::hasSeen(bit);
}

void store(Value& data, const char* key, bool flag) {
    data.set(key, flag);
    LocalStorage::update();
}

// An advertisement never holds up the run.
void showInterstitial(const char* placement, End onEnd) {
    if (Ads::hasInterstitial(placement)) Ads::showInterstitial(placement);
    // Runs on the next frame whether or not there was an advertisement, without waiting for it to
    // be closed.
    TimeMan::callAfterNextFrame(onEnd);
}

// Always due, so each run built by the manager starts with this request and goes on when it calls
// back.
constexpr MapDialogStep EnterMapContent{
    [] { return true; },
    [](End onEnd) { PlayHavenInterface::requestContent(GameSettings::PlayHavenPlacement_EnterMap, onEnd); }};

// The main menu placement counts only until this step has first been played since the app started,
// because the flag is kept in memory alone. After that the level finished placement decides.
constexpr MapDialogStep EnterMapInterstitial{
    [] {
        return (!TriedFirstLaunchInterstitial && Ads::hasInterstitial(Ads::placementMainMenu)) ||
               Ads::hasInterstitial(Ads::placementLevelFinished);
    },
    [](End onEnd) {
        // Reads the old value and sets the flag in one go, so only the first play picks the main
        // menu placement.
        const bool tried = std::exchange(TriedFirstLaunchInterstitial, true);
        showInterstitial(tried ? Ads::placementLevelFinished : Ads::placementMainMenu, onEnd);
    }};

// The amount is copied before it is cleared, or the dialog would have nothing to show.
void showOfflineTokens(End onEnd) {
    // Credited first: the dialog counts up to the real balance, and may open at once.
    const int tokens = PlayerItems::deltaTokens;
    PlayerItems::clearDeltaTokens();
    StoreScreens::port().queueOfflineTokens(tokens, onEnd);
}

constexpr MapDialogStep OfflineTokens{[] { return PlayerItems::deltaTokens > 0; }, &showOfflineTokens};

// Three conditions must hold: the manager's switch is on, the store can introduce the bundle, and
// the bundle is not open already.
constexpr MapDialogStep BundleOffer{[] {
                                        StoreScreens& screens = StoreScreens::port();
                                        return MapDialogManager::ShouldShowBundleDialog &&
                                               screens.canIntroduceBundle() && !screens.bundleShowing();
                                    },
                                    [](End onEnd) { StoreScreens::port().queueBundleIntroduction(onEnd); }};

void grantFirstTokens(const msg::GetCurrencyTutorialReply& reply) {
    PlayerItems::updateFromPlayerInfo(reply.player_info());
    msg::Prize prize;
    prize.set_reason(3);
    PlayerItems::tokenEvent(reply.tokens_granted(), &prize);
}

// An error or an incomplete reply ends the step without setting the seen bit, so the introduction
// can come due again in a later run.
void onGetCurrencyTutorialReply(const ServerError* error, const msg::GetCurrencyTutorialReply* reply, End onEnd) {
    if (error) Log::error("onGetCurrencyTutorialReply error " + error->type + " " + std::to_string(error->errorID));
    if (!reply || !reply->has_show_tutorial() || !reply->has_tokens_granted() || !reply->has_player_info())
        return onEnd();

    // The map may have no HUD state to offer; the default one then takes its place for the calls
    // below.
    Ref<HUDState> hud = MapView::port().hudState();
    if (!hud) hud = HUDState::createDefaultState(nullptr);
    // Undoes the hold on the counter and refreshes it before the run goes on. It also serves the
    // case without a tutorial, where updates were never held.
    const Callback<> finish = [hud, onEnd] {
        hud->setAllowUpdates(true);
        hud->updateHUD();
        onEnd();
    };
    if (reply->show_tutorial()) {
        // The counter is to fill as the tokens fly in.
        hud->setAllowUpdates(false);
        grantFirstTokens(*reply);
    }
    // Set even when the server wants no tutorial shown: the token counter is turned on all the
    // same, and the server is not asked again.
    Settings::setSeen(Settings::TUTORIAL_HARD_CURRENCY);
    hud->setTokens(true);
    LocalStorage::update();
    reply->show_tutorial() ? StoreScreens::port().queueTokensIntroduction(finish) : finish();
}

// The run waits for the server here, since `onEnd` is passed on to the reply's handler.
void introduceCurrency(End onEnd) {
    msg::GetCurrencyTutorial request;
    request.set_currency_test_group(GameSettings::CurrencyTestGroup);
    ServerGate::sendMessage(request, [onEnd](const ServerError* error, const msg::GetCurrencyTutorialReply* reply) {
        onGetCurrencyTutorialReply(error, reply, onEnd);
    });
}

constexpr MapDialogStep DailyIntroduction{
    [] { return !LocalStorage::GameData()["dailyTutorialflag"].asBool() && Daily::shouldShowTutorial(); },
    [](End onEnd) {
        // Set without an update of its own; the one made by `store` on the next line follows both
        // changes.
        LocalStorage::GameData().set("showDailyInfo", true);
        store(LocalStorage::GameData(), "dailyTutorialflag", true);
        DailyScreens::port().queueIntroduction(onEnd);
        ClientNotifications::onFeatureUnlock("daily");
    }};

// This flag works the other way round from the daily one: true means the introduction is still to
// come, and playing it sets the flag to false.
constexpr MapDialogStep AchievementsIntroduction{
    [] { return LocalStorage::GameData()["vedivorTutorialFlag"].asBool(); },
    [](End onEnd) {
        store(LocalStorage::GameData(), "vedivorTutorialFlag", false);
        AchievementScreens::port().queueIntroduction(onEnd);
        ClientNotifications::onFeatureUnlock("vedivor");
    }};

constexpr MapDialogStep CoursePickerIntroduction{[] { return MapView::port().canShowCoursePickerTutorial(); },
                                                 [](End onEnd) {
                                                     // When the tutorial reports that it was not shown,
                                                     // the step ends itself, so the run goes on.
                                                     if (!MapView::port().showCoursePickerTutorial(onEnd)) onEnd();
                                                 }};

// Meant for players who have a tag but are not logged in; logging in first makes the step no
// longer due.
constexpr MapDialogStep PlayerTagIntroduction{[] {
                                                  return PlayerItems::hasWizzleTag() && !LoginHelper::isLoggedIn() &&
                                                         dueFrom(GameSettings::WizzleTagTutorialHole,
                                                                 Settings::TUTORIAL_WIZZLE_TAGS);
                                              },
                                              [](End onEnd) {
                                                  Settings::setSeen(Settings::TUTORIAL_WIZZLE_TAGS);
                                                  RewardScreens::port().queueWizzleTag(onEnd);
                                              }};

constexpr MapDialogStep CollectionsIntroduction{
    [] {
        // This check has a side effect. From the unlock hole on, if the collections are not
        // loaded, it starts loading them and answers no, so the introduction waits for a later
        // check that finds them ready. Before that hole nothing is loaded from here.
        if (!dueFrom(GameSettings::CollectionsUnlockHole, Settings::TUTORIAL_COLLECTABLES)) return false;
        if (Collections::finishedLoading()) return true;
        Collections::init({});
        return false;
    },
    [](End onEnd) {
        Settings::setSeen(Settings::TUTORIAL_COLLECTABLES);
        store(LocalStorage::GameData(), "collectionsUnlocked", true);
        // The map's top bar may not exist yet, and its icons are only refreshed if it does.
        if (NotificationStrip::exists()) NotificationStrip::instance()->icons().updateCollections();
        CollectionScreens::port().queueIntroduction(onEnd);
        ClientNotifications::onFeatureUnlock("stickems");
    }};

// The perk may run out while the introduction is open, and a splash that cannot show never calls back.
void showPerkSplash(End onEnd) {
    PerkBuffManager::canShowPerkSplash() ? PerkBuffManager::showPerkSplash(onEnd) : onEnd();
}

// Plays two dialogs in a row: the perk tutorial, then the splash if it can still be shown, and
// only then `onEnd`. Perks without remaining time do not make it due.
constexpr MapDialogStep PerkSplash{
    [] {
        return PerkBuffManager::TriggerPerkSplash && PerkBuffManager::getRemainingTimeOnPerks() > 0 &&
               PerkBuffManager::canShowPerkSplash();
    },
    [](End onEnd) { PerkBuffManager::showTutorial([onEnd] { showPerkSplash(onEnd); }); }};

// Opens the same tutorial as `PerkSplash`, which stands before it in the list and is therefore
// tried first.
constexpr MapDialogStep BuffIntroduction{
    [] { return !Settings::hasSeen(Settings::TUTORIAL_BUFFS) && PlayerItems::hasUnusedBuffs(); },
    &PerkBuffManager::showTutorial};

} // namespace

namespace MapDialogSteps {

// Needs a connection because the server decides whether the tutorial is shown and how many tokens
// are granted.
const MapDialogStep Currency{[] {
                                 return ServerGate::hasServerConnection() &&
                                        dueFrom(GameSettings::TokenUnlockHole, Settings::TUTORIAL_HARD_CURRENCY);
                             },
                             &introduceCurrency};

// Without a current event the later conditions are not even looked at. The stored flag is cleared
// before the introduction is queued, so it is not queued again in the next run.
const MapDialogStep TournamentIntroduction{[] {
                                               return TournamentEvent::getCurrentEvent() &&
                                                      TournamentEvent::hasPlayerQualifiedForEvents() &&
                                                      LocalStorage::Data()["shouldSeeEventTutorial"].asBool();
                                           },
                                           [](End onEnd) {
                                               ClientNotifications::onFeatureUnlock("dovavivu");
                                               store(LocalStorage::Data(), "shouldSeeEventTutorial", false);
                                               TournamentScreens::port().queueIntroduction(onEnd);
                                           }};

const MapDialogStep MapScreenInterstitial{[] { return Ads::hasInterstitial(Ads::placementMapScreen); },
                                          [](End onEnd) { showInterstitial(Ads::placementMapScreen, onEnd); }};

// The order here is the order of play, as the manager queues every offer that is due.
const std::vector<MapDialogStep>& offers() {
    static const std::vector steps{EnterMapContent, EnterMapInterstitial, OfflineTokens, BundleOffer};
    return steps;
}

// Order matters: the manager takes only the first one due, so an introduction further down waits
// for a later run. A player due for both currency and daily gets currency first.
const std::vector<MapDialogStep>& introductions() {
    static const std::vector steps{Currency,
                                   DailyIntroduction,
                                   AchievementsIntroduction,
                                   CoursePickerIntroduction,
                                   PlayerTagIntroduction,
                                   CollectionsIntroduction,
                                   PerkSplash,
                                   BuffIntroduction};
    return steps;
}

} // namespace MapDialogSteps
