// The launch operations, and the handlers of the platform's application events.
#include "pelmo/app/DeviceEntry.h"
#include "base/Immortal.h"

#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/app/DeepLinks.h"
#include "pelmo/app/Splash.h"
#include "pelmo/app/StageTexts.h"
#include "pelmo/app/Startup.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/DeviceHooks.h"
#include "pelmo/native/LocalNotification.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/OnlineCheck.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/ui/TitleScreen.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/InputEvents.h"
#include "platform/Locale.h"
#include "platform/Timer.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/UtilDisplay.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <set>

namespace DeviceEntry {
namespace {

constexpr double SPLASH_SECONDS = 3.5;
constexpr int LOW_FRAME_RATE = 30;
constexpr double BOARD_RESUME_DELAY = 1;
constexpr long long SHORTFALL_STEP_KB = 100;
// How long damaged pictures are gathered into one message: those of a screen that is opening.
constexpr double DAMAGE_GATHERING_MILLISECONDS = 1000;
// A message names this many damaged files and counts the rest, so that it stays readable however many there are.
constexpr size_t DAMAGE_NAMED = 3;

struct Launching {
    // The online check and the start of the social login.
    int launchOperationsLeft = 2;
    bool loginUnverified = false;
    bool isSuspended = false;
    bool initOnResume = false;
    // Milliseconds on the server's clock.
    double suspendTime = 0;
};

// The damaged packaged pictures met in play: each is named once, in a message that the player closes. Those found
// close together, as the pictures of one screen are, share one message.
struct DamageTold {
    std::set<std::string> named;
    std::vector<std::string> waiting;
    bool scheduled = false;
};

DamageTold& damageTold() {
    return immortal<DamageTold>();
}

Launching& launching() {
    return immortal<Launching>();
}

void handOver() {
    DOVEruInterface::init();
    if (Platform::current().useLowFrameRate()) {
        platform::setFrameRate(LOW_FRAME_RATE);
        TimeMan::setFrameRate(LOW_FRAME_RATE);
    }
    launching().initOnResume = launching().isSuspended;
    if (!launching().isSuspended) Startup::init();
    Splash::hideTVLSplash();
    ZezeRerovivad::getAndroidPermissions(
        [](bool granted) { Console::info(fmt::format("Login permission: {}", granted)); });
}

void onOperationDone() {
    if (--launching().launchOperationsLeft == 0) handOver();
}

void onZezeInitted(bool success) {
    Console::info(fmt::format("Zeze initted: {}", success));
    if (!ZezeRerovivad::isLoggedIn()) return onOperationDone();
    ZezeRerovivad::verifyLoginAuth([](bool verified) {
        launching().loginUnverified = !verified;
        onOperationDone();
    });
}

void startLaunchOperations() {
    Console::info("Initting network");
    OnlineCheck::checkNetAvailable([](bool available) {
        Console::info(fmt::format("Net available check: {}", available));
        TolvanePelmo::setNetAvailable(available);
        onOperationDone();
    });
    ZezeRerovivad::FacebookAppId = GameSettings::FacebookAppID;
    ZezeRerovivad::TwitterKey = GameSettings::TwitterKey;
    ZezeRerovivad::TwitterSecret = GameSettings::TwitterSecret;
    ZezeRerovivad::init(&onZezeInitted);
}

void onInvoke(const platform::InvokeEvent& event) {
    Console::info("onInvoke " + Text::join(event.arguments, " "));
    if (event.arguments.size() < 2) return;
    const std::string link = Text::urlDecode(event.arguments[0]);
    if (link.empty()) return;
    if (TitleScreen::OnTitleScreen) return DeepLinks::deeplink(link, event.arguments[1]);
    TolvanePelmo::DeepLinkURL = link;
    TolvanePelmo::DeepLinkSource = event.arguments[1];
}

void scheduleReminders() {
    LocalNotification::cancelAllNotifications();
    // They are worked out from the player's record.
    if (!Startup::playerLoaded()) return;
    LocalNotification::setLivesFillNotification();
    LocalNotification::setNotificationDaily();
    LocalNotification::setNotificationsDelay();
    LocalNotification::setNotificationTournamentEnding();
}

void resumeBoard() {
    HoleInPlay::port().onResume();
}

// A hole that goes on waits a moment after its pause menu; one that was left then is let go at once, before the
// board goes and takes its timed calls with it. Each menu gives back its own pause: a call of its own, which the
// release of a menu that closes within the moment does not replace.
void releaseBoard() {
    if (!HoleInPlay::port().inProgress()) return resumeBoard();
    TimeMan::callAfter(Callback<>([] { resumeBoard(); }), BOARD_RESUME_DELAY);
}

// The board is held from here until a moment after the menu has closed, whose own pause ends with it: a hole that goes
// on neither plays on while the menu flies out, nor is resumed once too often.
void pauseHoleInPlay() {
    if (!HoleInPlay::port().inProgress() || HoleInPlay::port().inLeeway()) return;
    if (StoreScreens::port().googlePurchaseInProgress() || HoleScreens::port().dialogHoleID()) return;
    // Until a purchase ends, input is off and waits for the game clock, which the pause dialog would stop for good.
    if (StoreScreens::port().moneyPurchaseInProgress()) return;
    if (VideoScreens::port().videoShowing()) return;
    Console::info("onSuspend: Spawning the pause dialog");
    HoleInPlay::port().onPause(true);
    HoleScreens::port().pauseOnSuspend(&releaseBoard);
}

void onSuspend() {
    Console::info("onSuspend");
    VideoScreens::port().closeOffer();
    Music::setBackground(true);
    DOVEruInterface::suspend();
    VideoScreens::port().onSuspend();
    scheduleReminders();
    launching().isSuspended = true;
    launching().suspendTime = TolvanePelmo::ServerTime().currentTime();
    PerkBuffManager::pauseTimer(true);
    SoundEffects::pauseAllSounds(0);
    pauseHoleInPlay();
}

void catchUpAfterSleep() {
    TimeSync& clock = TolvanePelmo::ServerTime();
    const double sleepSeconds = std::abs(clock.currentTime() - launching().suspendTime) / 1000;
    if (sleepSeconds > GameSettings::ReloadDataAfter) {
        TolvanePelmo::SessionStart = clock.getCurrentDate();
        if (TolvanePelmo::Initialized) LocalStorage::countSession();
        if (TolvanePelmo::GotToTitleScreen) Refresh::refreshAfterSleep();
    } else if (!TolvanePelmo::netAvailable() && TolvanePelmo::GotToTitleScreen) {
        const auto onChecked = [](bool available) {
            if (available) Refresh::refreshAfterSleep();
        };
        ServerGate::ensureNetAvailable(onChecked, false);
    } else if (TitleScreen::hasNotificationStrip()) {
        ServerSettings::reloadTournamentData();
    }
}

void onResume() {
    Console::info("onResume");
    TolvanePelmo::ServerTime().invalidateTime();
    if (std::exchange(launching().initOnResume, false)) {
        Startup::init();
    } else {
        MapView::port().testForActiveServerSession();
    }
    DOVEruInterface::resume();
    VideoScreens::port().onResume();
    LocalNotification::cancelAllNotifications();
    if (!std::exchange(launching().isSuspended, false)) return;

    Music::setBackground(false);
    SoundEffects::resumeAllSounds();
    catchUpAfterSleep();
    ChartboostInterface::startSession();
    PlayHavenInterface::requestContent("resume");
    PerkBuffManager::pauseTimer(false);
    if (std::exchange(DOVEruInterface::LowMemory, false)) {
        IntroAnimation::CloseAnimation(false);
        freeUnusedTextures();
    }
}

void scheduleDamageMessage();

// The first few names, and how many more: one more is named rather than counted, so that the count is never one.
std::string damageSentence(const std::vector<std::string>& names) {
    if (names.size() <= DAMAGE_NAMED + 1) return L("FILES_DAMAGED_NAMED", {{"files", Text::join(names, ", ")}});
    const std::vector<std::string> named(names.begin(), names.begin() + DAMAGE_NAMED);
    return L("FILES_DAMAGED_NAMED_MORE",
             {{"files", Text::join(named, ", ")}, {"count", static_cast<int>(names.size() - DAMAGE_NAMED)}});
}

// The names met within a moment are told in one message, which is the game's own news: it waits for a calm screen,
// after a message box that is open and the end of a hole in play, and is told again if anything but the player closes
// it, as the hole's own first dialogs or a link would.
void showDamageMessage() {
    DamageTold& told = damageTold();
    told.scheduled = false;
    if (told.waiting.empty()) return;
    Alerts::port().tell(L["FILES_DAMAGED"], damageSentence(std::exchange(told.waiting, {})));
}

void scheduleDamageMessage() {
    if (std::exchange(damageTold().scheduled, true)) return;
    platform::Timer::after(DAMAGE_GATHERING_MILLISECONDS, &showDamageMessage);
}

// A cached picture that fails to load gives way to the packaged one. A packaged picture that is there and does not
// decode whole, or has another size than its layout's, is damage to the installation: logged, and named to the player
// in a message box, once.
std::optional<std::string> inPlaceOfFailedPicture(const std::string& url, const LoadError& error) {
    const char* why = error.id == LoadError::WRONG_SIZE      ? "a picture of another size than its layout's"
                      : error.id == LoadError::NOT_A_PICTURE ? "a picture that does not decode whole"
                                                             : "a picture that cannot be read";
    if (std::optional<std::string> packaged = GameAssets::urlInPlaceOf(url, why)) return packaged;
    const std::optional<std::string> name = GameAssets::packagedName(url);
    if (name && damageTold().named.insert(*name).second) {
        Console::error(fmt::format("The game's file {} is damaged: {}.", *name, why));
        damageTold().waiting.push_back(*name);
        scheduleDamageMessage();
    }
    return std::nullopt;
}

} // namespace

void configure(const std::string& serverUrl) {
    FileTextureSource::InPlaceOfFailed = &inPlaceOfFailedPicture;
    GameSettings::ServerURL = serverUrl + "/client_post";
    GameSettings::AssetsURL = serverUrl + "/assets/";
    const auto languages = platform::Locale::preferredLanguages();
    GameSettings::Locale = languages.empty() || languages[0].empty() ? GameSettings::DefaultLocale : languages[0];
    Util::TouchClickEvent = platform::MOUSE_DOWN;
    platform::app().keep(platform::app().addEventListener(platform::INVOKE, &onInvoke));
}

bool canRun() {
    if (const std::optional<std::string> problem = Textures::packagedProblem()) {
        Console::error(*problem);
        StageTexts::showInstallDamaged(*problem);
        return false;
    }
    // Each launch makes a file in each folder: stores that are there already are not written when nothing changed.
    const platform::Path& dataDir = platform::Files::dataDir();
    for (const platform::Path& folder : {dataDir, dataDir / "stores"}) {
        if (const std::optional<std::string> problem = platform::Files::folderProblem(folder)) {
            const std::string sentence = fmt::format("The folder {} {}.", folder.string(), *problem);
            Console::error(sentence);
            StageTexts::showFolderUnusable(sentence);
            return false;
        }
    }
    if (const std::optional<std::string> problem = LocalStorage::unreadableStore()) {
        Console::error(*problem);
        StageTexts::showFolderUnusable(*problem);
        return false;
    }
    const long long missing =
        GameSettings::MinimumStorageRequired - static_cast<long long>(platform::Files::freeBytes() / 1000);
    if (LocalStorage::canWrite() && missing <= 0) return true;
    StageTexts::showStorageNeeded((missing + SHORTFALL_STEP_KB - 1) / SHORTFALL_STEP_KB * SHORTFALL_STEP_KB);
    return false;
}

void showSplash() {
    Splash::showTVLSplash(SPLASH_SECONDS);
}

void init() {
    platform::app().keep(platform::app().addEventListener(platform::DEACTIVATE, &onSuspend));
    platform::app().keep(platform::app().addEventListener(platform::ACTIVATE, &onResume));
    PlayHavenInterface::init();
    ChartboostInterface::init();
    AmazonVavePhoneInterface::init();
    startLaunchOperations();
    LocalNotification::init();
    LocalNotification::cancelAllNotifications();
}

bool zezeIncomplete() {
    return launching().loginUnverified;
}

bool freeUnusedTextures() {
    if (launching().isSuspended || !TolvanePelmo::GameStage) return false;
    GlimTextureAtlas::disposeUnusedTextures(TolvanePelmo::GameStage);
    return true;
}

} // namespace DeviceEntry
