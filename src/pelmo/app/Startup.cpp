// Initialises every manager in a fixed order, one heavy step a frame.
#include "pelmo/app/Startup.h"
#include "base/Immortal.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/Message.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/app/Pause.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Input.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/ServerLink.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/tournaments/TournamentMonitor.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "pelmo/ui/widgets/Button.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/App.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"
#include "zeph/res/ResLoader.h"

#include <fmt/format.h>

namespace Startup {
namespace {

// Brings the client up in two parts. init sets up what needs no loading and asks for the server's
// settings; their arrival, or a time limit for a new player, then starts CHAIN. Each step of CHAIN
// receives a callback and must call it for the next step to come, with LoadingScreen::advance in
// between. The last step starts the services and signs in, and from there the replies of the
// friends and the server carry on.
struct Loading {
    bool playerIsLoaded = false;
};

Loading& loading() {
    return immortal<Loading>();
}

// Game seconds. The first hole needs nothing of the server: a new player goes on without a server that is slow to
// answer, whose reply applies when it comes, and whose time-outs run on behind the first hole.
constexpr double NEW_PLAYER_SETTINGS_PATIENCE = 5;
// Counted from the last step of the chain, not from the launch. A new player whose server stays
// silent thus waits up to 5 seconds for the settings, then for the steps themselves, then up to 3
// more.
constexpr double NEW_PLAYER_SIGN_IN_PATIENCE = 3;

// Runs only as the answer to refreshFriends, so not for a player without a Zeze login, whose list
// is set empty in startServicesAndSignIn.
void onGotFriends(const Value& friends) {
    Console::info(fmt::format("Got {} friends", friends.size()));
    Friends::port().initFriends(friends);
    // Whichever of the friends and the sign-in comes second asks for the game data.
    if (ServerLink::port().isConnected()) GameData::getGameDataFromServer();
}

// The friends are asked for, or set to an empty list, before the sign-in begins. Either reply may
// still come first, which onGotFriends allows for by checking the connection.
void startServicesAndSignIn() {
    if (!ZezeRerovivad::isSupported()) TVLIDInterface::init();
    Friends::port().initClientNotifications();
    ChartboostInterface::cacheCrossPromoInterstitials();
    if (LoginHelper::isLoggedInWithZeze()) {
        Console::info("Logged in as " + ZezeRerovivad::getZezeID());
        Refresh::refreshFriends(&onGotFriends);
    } else {
        Friends::port().initFriends(Value::Array());
    }
    ServerGate::serverSignIn();
    if (TitleFlow::isNewPlayer()) {
        TimeMan::callAfter(
            [] {
                if (TitleFlow::stopWaitingForGameData()) Console::info("The first hole goes on before the sign-in");
            },
            NEW_PLAYER_SIGN_IN_PATIENCE);
    }
    VideoScreens::port().initDailyVideos();
}

// The flag is set last, so playerLoaded answers true only once the friends port, the items and the
// current hole have been set up.
void loadPlayer() {
    Friends::port().init();
    PlayerItems::init();
    PlayerItems::updateCurrentHoleID();
    loading().playerIsLoaded = true;
}

// The card sheet is the largest picture that a hole shows: it is decoded now, beneath the splash, rather than in the
// frame in which the first hole starts.
void loadCardImages() {
    CardImages::init();
    Textures::Cards->bind(TolvanePelmo::GameStage.get());
}

void initStylesAndMonitor() {
    TextStyles::init();
    TournamentMonitor::init();
}

using Done = const Callback<>&;

// Gives a plain function the shape of a chain step. The function is a template argument rather
// than a captured value, so each instance is an ordinary function whose address fits in CHAIN.
template <void (*Step)()>
void atOnce(Done done) {
    Step();
    done();
}

// The order is part of the design: loadPlayer comes before the sign-in, so that the replies find
// the player's data in place. A step that takes Done itself may finish later, but must call it
// exactly once: without the call the start-up stops there, and a second call would run the rest of
// the chain twice.
constexpr void (*CHAIN[])(Done) = {
    &atOnce<&MapCourses::init>,
    &AssetDownloads::unzipDownloadedFiles,
    &atOnce<&initStylesAndMonitor>,
    [](Done done) {
        ResLoader::init("");
        done();
    },
    &Textures::createGameTextures,
    [](Done done) {
        Textures::setupFonts();
        PlacardImages::init(done);
    },
    &atOnce<&Particles::init>,
    &atOnce<&loadCardImages>,
    &atOnce<&SoundEffects::init>,
    &atOnce<&Music::init>,
    &atOnce<&loadPlayer>,
    &atOnce<&Input::init>,
    &atOnce<&Pause::listenToStage>,
    &atOnce<&startServicesAndSignIn>,
};

// Step 0 calls its callback, advance is given the continuation, and that runs step 1. With 14
// entries, the call with 14 ends the chain, after the loading screen has advanced for the last
// step too.
void runChainFrom(size_t step) {
    if (step == std::size(CHAIN)) return;
    CHAIN[step]([step] { LoadingScreen::advance([step] { runChainFrom(step + 1); }); });
}

} // namespace

// A second call logs an error and changes nothing, as the flag is set before any other work.
void init() {
    if (TolvanePelmo::Initialized) return Console::error("init called twice");
    TolvanePelmo::Initialized = true;
    Console::info("Tolvane Pelmo client launching");
    Console::info(fmt::format("Client build {}", msg::CLIENT_BUILD));
    Console::info("Locale: " + GameSettings::Locale);
    Console::info(fmt::format("Target FPS: {}", platform::frameRate()));

    TimeMan::init(static_cast<int>(platform::frameRate()));
    ServerGate::initServerObject();
    // These three listeners are registered once the server object has been made and before the
    // settings are requested.
    Achievements::listenToServer();
    Collections::listenToServer();
    Inbox::listenToServer();
    LocalStorage::init();
    AssetDownloads::init();
    GameSettings::init();
    LocalizedStrings::addStringsFromFile(GameSettings::StringsFile);
    Settings::init();
    // Shared, because the settings reply and the timer both outlive this call and must see the
    // same flag. If the timer starts the chain at 5 seconds and the reply comes at 7, the exchange
    // finds true and the chain does not start again.
    const auto chainStarted = std::make_shared<bool>(false);
    const Callback<> startChain = [chainStarted] {
        if (!std::exchange(*chainStarted, true)) runChainFrom(0);
    };
    ServerSettings::loadGameSettings(startChain);
    // A player who has seen the intro gets no time limit: the chain then waits for
    // loadGameSettings to call back.
    if (!Settings::hasSeen(Settings::TUTORIAL_INTRO)) {
        TimeMan::callAfter(
            [startChain, chainStarted] {
                if (!*chainStarted) Console::info("The loading goes on before the settings");
                startChain();
            },
            NEW_PLAYER_SETTINGS_PATIENCE);
    }

    TopBarMessageQueue::init();
    PerkBuffManager::init();
    Button::init();
    LocalStorage::setCurrentRateClient(msg::CLIENT_BUILD);
}

// True from the eleventh of the 14 steps on, before the sign-in is sent, so it says nothing about
// the server's game data.
bool playerLoaded() {
    return loading().playerIsLoaded;
}

} // namespace Startup
