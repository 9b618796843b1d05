// Builds the game behind the intro, and decides what follows it.
#include "pelmo/app/TitleFlow.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/Message.h"
#include "pelmo/app/DeviceEntry.h"
#include "pelmo/app/EntryFlow.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/app/Splash.h"
#include "pelmo/app/StageTexts.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace TitleFlow {
namespace {

// Seconds.
constexpr double BACKGROUND_DELAY = 0.2;
constexpr double FIRST_HOLE_DELAY = 0.2;
constexpr double LOGIN_PROBLEM_DELAY = 0.1;
// Counted from onGameReady, so the version text outlasts the start of the intro by up to this
// long.
constexpr double VERSION_TEXT_TIME = 6;

// A catalogue without this course has not been downloaded in full.
constexpr int FIRST_DOWNLOADED_COURSE = 6;

// Shared by the functions below. showStillPicture fills IntroObject and removeStillPicture empties
// it; started turns true in startGame and is not set back in this file.
struct State {
    Ref<clips::Sprite> IntroObject;
    bool started = false;
};

bool connectionError() {
    return Alerts::port().connectionErrorShowingOrQueued();
}

// Asked twice, by chooseIntro and again by enterGame. A connection error that comes up during the
// intro therefore sends a new player to the map instead of the first hole.
bool autoLaunchHole() {
    return !connectionError() && isNewPlayer();
}

void removeStillPicture() {
    // The exchange empties the field before the picture is removed, so a second call finds null
    // and does nothing.
    if (const auto still = std::exchange(immortal<State>().IntroObject, nullptr)) still->removeFromParent();
}

void enterGame() {
    if (!autoLaunchHole()) return TitleScreen::showTitleScreen(&EntryFlow::onMapShown);
    // This path passes no EntryFlow::onMapShown to a title screen, so the flag is set here, ahead
    // of the delayed start of the hole.
    TolvanePelmo::TailoredEntryComplete = true;
    TimeMan::callAfter([] { HoleScreens::port().startFirstHole(); }, FIRST_HOLE_DELAY);
}

bool isPushPromptDue() {
    return GameSettings::AskPushImmediately && !LocalStorage::GameData()["pushNotificationsRegistered"].asBool() &&
           LocalStorage::canShowPushPrompt();
}

// The common end of every login route: straight from afterIntro, after a prompt, after a verified
// retry or after a guest login.
void startGame() {
    immortal<State>().started = true;
    // With an update required and its notice up or queued, neither the map nor the first hole is
    // opened. The player stays where they are.
    if (connectionError() && ServerGate::forceUpdateRequired()) {
        Console::info("The game waits for its update");
    } else if (isPushPromptDue()) {
        Console::info("Offering push notifications at launch");
        // enterGame goes along as the dialog's callback, so the game is not entered at this point
        // but by way of the dialog.
        PushEnrollDialog::showDialog(PushEnrollDialog::PUSH_DIALOG_MESSAGE_1, &enterGame);
    } else {
        enterGame();
    }
    // Reached on all three branches. A game that waits for its update needs it too, or a notice
    // still in the queue could not show.
    NewDialogQueue::unsuspendQueue();
}

void showLoginProblem();

// The old login is dropped on both sides before the guest login starts, and the game starts only
// from that login's callback.
void continueAsGuest() {
    ZezeRerovivad::logout();
    LoginHelper::onLogout();
    ZezeRerovivad::loginAsGuest(&startGame);
}

void tryLoginAgain() {
    // A failed check leads back to showLoginProblem, so the player goes round between the two
    // until a login is verified or they continue as a guest.
    AccountScreens::port().showLoginPrompt(
        [] { ZezeRerovivad::verifyLoginAuth([](bool verified) { verified ? startGame() : showLoginProblem(); }); });
}

void showLoginProblem() {
    // The update notice stands over everything, and nothing could be tapped here.
    if (ServerGate::forceUpdateRequired()) return startGame();
    NewDialogQueue::clearAllQueuedDialogs();
    // Holds what happens once the dialog closes. It starts as another try and the second button
    // swaps in the guest login, so closing by any other way means trying again. It is shared
    // because the button's and the closing callback both outlive this function.
    const auto next = std::make_shared<Callback<>>(&tryLoginAgain);
    SimpleTextDialogBase::show({
        .title = L["CONNECTION_DISRUPTED_TITLE"],
        .body = L["ZEZE_NOT_HAPPY_TEXT"],
        .button1 = {L["ZEZE_TRY_AGAIN"]},
        .button2 = {L["ZEZE_CONTINUE_AS_GUEST"], [next] { *next = &continueAsGuest; }},
        .onClose = [next] { TimeMan::callAfter(*next, LOGIN_PROBLEM_DELAY); },
    });
}

void afterIntro() {
    // The prompt is skipped while a connection error is up, since logging in needs the connection.
    if (!connectionError() && LoginHelper::shouldShowLogin()) return AccountScreens::port().showLoginPrompt(&startGame);
    TimeMan::callAfterNextFrame(DeviceEntry::zezeIncomplete() ? &showLoginProblem : &startGame);
}

IntroAnimation::Type chooseIntro() {
    using Type = IntroAnimation::Type;
    // Must be read before the next line stores the current build, or the full intro would never be
    // chosen.
    const bool seenForThisBuild = LocalStorage::getCurrentAnimClient() == msg::CLIENT_BUILD;
    LocalStorage::setCurrentAnimClient(msg::CLIENT_BUILD);
    // A new player gets this type even if the build was seen before. Anyone else gets the full
    // intro on the first launch of a build and the short one on later launches.
    if (autoLaunchHole()) return Type::FirstTime;
    return seenForThisBuild ? Type::Short : Type::Full;
}

void onGameReady() {
    Console::info("onGameReady");
    // Getting this far, with the background up and the splash gone, counts as a successful launch.
    LocalStorage::GameData().set("FailedInit", false);
    LocalStorage::update();
    // Without an intro object the same two steps run directly, the picture's removal and then
    // afterIntro, so the launch goes on either way.
    if (const auto intro = IntroAnimation::instance()) {
        intro->setAnimType(chooseIntro());
        intro->SetOnComplete(&afterIntro);
        intro->Play(&removeStillPicture);
    } else {
        removeStillPicture();
        afterIntro();
    }
    TimeMan::callAfter(&StageTexts::removeVersionText, VERSION_TEXT_TIME);
}

Ref<CourseDescriptor> courseForBackground() {
    const auto chosen = MapCourses::getCourseByID(GameSettings::DefaultBackground);
    // The configured course wins only for a player who is no longer new, and only if it exists and
    // names a background. The null test has to come before the call to background().
    if (!isNewPlayer() && GameSettings::DefaultBackground > 0 && chosen && !chosen->background().empty()) return chosen;
    const int current = PlayerItems::getCurrentHoleID();
    const bool locked = PlayerItems::isHoleLocked(MapCourses::getHoleByID(current).get());
    // A locked hole counts as not reached yet: at hole 37, still locked, the background is that of
    // hole 36's course.
    const auto course = MapCourses::getCourseForHoleID(locked ? current - 1 : current);
    return course ? course : MapCourses::getCourseForHoleID(1);
}

void chooseBackground() {
    Background::setGameBackground(courseForBackground()->background(), isNewPlayer());
    // Loading is usually over long before the splash is, and the intro must not play behind it.
    Background::goTo(Background::GAME, [] { Splash::whenGone(&onGameReady); });
}

// Starts the chain that ends in afterIntro: chooseBackground after a short delay, then onGameReady
// once the background is in place and the splash is gone. The intro object must be created here,
// because onGameReady looks for it.
void transitionToGame() {
    Textures::MiscGame->bind(TolvanePelmo::GameStage.get());
    IntroAnimation::CreateIntroAnimation();
    MapView::port().build();
    if (!MapCourses::getCourseByID(FIRST_DOWNLOADED_COURSE)) MapView::port().showMapRefresh();
    TimeMan::callAfter(&chooseBackground, BACKGROUND_DELAY);
    if (DOVEruInterface::pushNotificationEnabled()) DOVEruInterface::ph_RegisterForPushNotifications();
    TimeMan::callAfterNextFrame([] { HoleInPlay::port().prepGlimMovies(); });
}

void openStorePage() {
    platform::Device::openUrl(GameSettings::getUpdateURL());
}

} // namespace

void showStillPicture() {
    const auto still = immortal<State>().IntroObject = IntroAnimation::makeStillPicture();
    // Beneath the loading screen, which may be up already.
    TolvanePelmo::ModalOverlay->addChildAt(still, 0);
}

bool stopWaitingForGameData() {
    // Reads and clears the flag in one step, so only the first call registers the callback. The
    // flag has to be false before goTitleScreen runs, which returns at once while it is set.
    if (!std::exchange(TolvanePelmo::WaitingForGameData, false)) return false;
    AssetDownloads::callAfterDownloadComplete(&goTitleScreen);
    return true;
}

void goTitleScreen() {
    Console::info(fmt::format("goTitleScreen {}", TolvanePelmo::WaitingForGameData));
    if (TolvanePelmo::GotToTitleScreen || TolvanePelmo::WaitingForGameData) return;
    Alerts::port().clearSpinner();
    LoadingScreen::clear();
    // Set before the building starts, so that a call arriving in the meantime returns at the check
    // above.
    TolvanePelmo::GotToTitleScreen = true;
    transitionToGame();
    if (ChartboostInterface::hasInterstitial(ChartboostInterface::placementLaunch)) {
        ChartboostInterface::showInterstitial(ChartboostInterface::placementLaunch);
    } else {
        PlayHavenInterface::showFirstLaunchInterstitial();
    }
}

bool isNewPlayer() {
    // Both conditions must hold: a player at hole 1 who has seen the intro's lesson is not new.
    return !Settings::hasSeen(Settings::TUTORIAL_INTRO) && PlayerItems::getCurrentHoleID() == 1;
}

bool hasStarted() {
    return immortal<State>().started;
}

void lockForUpdate() {
    Util::disableMouseAll(TolvanePelmo::ModalOverlay);
    TolvanePelmo::GameStage->setInteractive(false);
    // The listener sits on the app and not on the overlay or the stage, whose input has just been
    // switched off.
    platform::app().keep(platform::app().addEventListener(Util::TouchClickEvent, &openStorePage));
}

} // namespace TitleFlow
