// Opens the window, makes the stages and turns them every frame.
#include "pelmo/app/Shell.h"

#include "base/Log.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/app/DeviceEntry.h"
#include "pelmo/app/ErrorReports.h"
#include "pelmo/app/LoadingScreen.h"
#include "pelmo/app/Ports.h"
#include "pelmo/app/Splash.h"
#include "pelmo/app/StageTexts.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/app/console/DevConsole.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/ObjectStore.h"
#include "platform/Options.h"
#include "platform/Overlay.h"
#include "platform/Window.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"
#include "platform/gpu/Gpu.h"
#include "platform/services/BillingLedger.h"
#include "platform/services/StandIns.h"
#include "server/LocalServer.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr const char* LINK_SOURCE = "command line";
constexpr int ICON_SIZE = 128;
// On the realtime clock. Reading every picture again takes a noticeable moment, which a drag would pay at each of
// its steps: the window keeps still this long first.
constexpr double DENSITY_SETTLE_SECONDS = 0.25;

// It holds all that the display list shows in virtual units, the loading screen too.
void fitModalOverlay(clips::Sprite& overlay) {
    const double scale = TolvanePelmo::StageHeight / AppBase::ScreenHeight;
    overlay.setScale(scale);
    overlay.setX(std::trunc((TolvanePelmo::StageWidth - AppBase::ScreenWidth * scale) / 2));
}

Ref<clips::Sprite> makeModalOverlay() {
    const auto overlay = make<clips::Sprite>();
    fitModalOverlay(*overlay);
    clips::Stage::instance().addChild(overlay);
    return overlay;
}

// The virtual screen of 1024 by 768 fills the stage's height and is centred on it.
void fitVirtualScreen() {
    TolvanePelmo::StageWidth = platform::stageWidth();
    TolvanePelmo::StageHeight = platform::stageHeight();
    AppBase::fitVisibleBand(platform::stageWidth(), platform::stageHeight());
    TolvanePelmo::GameStage->fitVirtualScreen();
    GlimUtils::ScreenPixelDensity = TolvanePelmo::StageHeight / AppBase::ScreenHeight;
}

void fitStages() {
    fitVirtualScreen();
    TolvanePelmo::ModalOverlay = makeModalOverlay();
    TolvanePelmo::GameStage->SetOverlayVisible = [](bool visible) { TolvanePelmo::ModalOverlay->setVisible(visible); };
}

// The art and its texts, drawn again for the window's size of now, as a launch at that size draws them.
void refitArtDensity() {
    // What is made anew for the new size is made first, at the new density, so that it is not drawn twice.
    TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_SETTLED));
    Textures::refitCardArt();
    GlimUtils::refitDensity();
    // The backdrops taken as the stage was laid out lack what has been drawn for it since, as the map's sides.
    BlurOverlays::onStageRefitted();
}

// A window of another shape: laid out as a launch on it would be, from the stage up.
void refitStages() {
    TolvanePelmo::GameStage->updateViewport(
        {0, 0, static_cast<double>(platform::stageWidth()), static_cast<double>(platform::stageHeight())});
    fitVirtualScreen();
    fitModalOverlay(*TolvanePelmo::ModalOverlay);
    Platform::refit();
    TimeMan::callAfter(&refitArtDensity, DENSITY_SETTLE_SECONDS, 1, true);
    if (TolvanePelmo::GameBackground) {
        TolvanePelmo::GameBackground->setX(AppBase::VisibleOffset);
        TolvanePelmo::GameBackground->refit();
    }
    TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
    BlurOverlays::onStageRefitted();
}

void addBackground() {
    TolvanePelmo::GameBackground = TolvanePelmo::GameStage->getLayerBase()->addChild(make<Background>());
    TolvanePelmo::GameBackground->setX(AppBase::VisibleOffset);
    Background::init();
}

} // namespace

Shell::Shell(Display display) {
    claimDataFolder();
    openDisplay(display);
    plugPorts();
    _overlay = make<platform::Overlay>();
    platform::FrameLoop::setDueTime(&TimeMan::nextDueMilliseconds);
    platform::installStandIns();
    keepBillingKey();
    const bool builtInServer = platform::options().server.empty();
    DeviceEntry::configure(builtInServer ? startLocalServer() : platform::options().server);
    ServerGate::setBuiltInServer(builtInServer);
    TolvanePelmo::ServerTime().ResyncTimeFunction = &ServerSettings::resyncServerTime;
    TolvanePelmo::SessionStart = TolvanePelmo::ServerTime().getCurrentDate();
    ErrorReports::listenForUncaught();
    if (!DeviceEntry::canRun()) return;
    TolvanePelmo::GameStage = make<GlimStage>(Callback<>(this, &Shell::onStageReady));
}

Shell::~Shell() {
    stopThreads();
}

void Shell::run() {
    platform::FrameLoop::run(*_window);
}

void Shell::runFor(double milliseconds) {
    platform::FrameLoop::runFor(*_window, milliseconds);
}

void Shell::claimDataFolder() {
    if (!platform::options().dataDir.empty()) platform::Files::setDataDir(platform::options().dataDir);
    bool locked = false;
    try {
        locked = platform::Files::lockDataDir();
    } catch (const platform::FileError& error) {
        throw std::runtime_error(
            fmt::format("{}\nGive {} another folder with --data-dir, or mend this one.", error.what(), TITLE));
    }
    if (!locked) {
        throw std::runtime_error(fmt::format("{} is already running with the data folder {}.\n"
                                             "Close that copy, or give this one another folder with --data-dir.",
                                             TITLE, platform::Files::dataDir().string()));
    }
    platform::Files::keepReserve();
}

void Shell::openDisplay(Display display) {
    using Mode = platform::Window::Mode;
    const platform::Options& options = platform::options();
    int width = options.width;
    int height = options.height;
    // A run without a display lays itself out as a player's window of its size does: one taller than 4:3 shows a 4:3
    // stage between bars, and the run's stage is that one.
    if (display != Display::Window && width > 0 && height > 0) {
        const platform::StageSize stage = platform::stageForWindow(width, height);
        width = stage.width;
        height = stage.height;
    }
    if (display == Display::None) {
        if (width > 0) platform::setStageSize(width, height);
        platform::gpu::useNullDevice();
        clips::Bitmap::setRasterising(false);
        return;
    }
    const Mode onDisplay = options.fullscreen ? Mode::Fullscreen : Mode::Windowed;
    _window = std::make_unique<platform::Window>(TITLE, width, height,
                                                 display == Display::Window ? onDisplay : Mode::Offscreen);
    if (display != Display::Window) return;
    platform::Audio::openDevice();
    const auto icon = make<clips::Bitmap>(ICON_SIZE, ICON_SIZE);
    icon->draw(*clips::Library::create("app_icon"));
    _window->setIcon(ICON_SIZE, icon->toRgba().data());
}

// Made at the first launch, so that a shared server can be given it before anything is bought (see the README).
void Shell::keepBillingKey() {
    try {
        _billingKey = platform::BillingLedger::key();
    } catch (const platform::FileError& error) {
        Log::info(fmt::format("The device's key for its receipts cannot be kept: {}", error.what()));
    }
}

std::string Shell::startLocalServer() {
    server::Options options;
    options.dataFolder = platform::Files::dataDir() / "server";
    options.packagedFolder = platform::Files::packagedDir();
    options.clock = &platform::Clock::epochMilliseconds;
    // Only a run for development lets the developer console command the server.
    options.debugCommands = platform::options().console || DevelopmentServer;
    // Its scripts, and a developer's console, end holes sooner than a player could.
    options.instantWins = options.debugCommands;
    // Its data is read while the splash comes up; the first requests wait for it.
    options.openInBackground = true;
    if (!_billingKey.empty()) {
        try {
            platform::Files::write(options.dataFolder / "receipt-keys" / "local", viewAsBytes(_billingKey));
        } catch (const platform::FileError& error) {
            // The game goes on; only what is bought with money cannot be checked in this run.
            Log::info(fmt::format("The server cannot trust this device's receipts: {}", error.what()));
        }
    }
    _localServer = std::make_unique<server::LocalServer>(std::move(options));
    return _localServer->url();
}

void Shell::stopThreads() {
    if (_localServer) _localServer->stop();
    platform::ObjectStore::stopWriting();
    platform::Audio::closeDevice();
}

void Shell::onStageReady() {
    LocalizedStrings::init(GameSettings::Locale);
    if (!TolvanePelmo::GameStage->hasContext()) return StageTexts::showDeviceNotSupported();
    fitStages();
    Platform::init();
    // Read once, before any stored or downloaded settings: only a run started for development has the console.
    GameSettings::DebugConsoleEnabled = platform::options().console;
    if (GameSettings::DebugConsoleEnabled) DevConsole::consoleInit();
    _frames.push_back(platform::app().addEventListener(platform::ENTER_FRAME, {this, &Shell::onEnterFrame}));
    _frames.push_back(platform::app().addEventListener(platform::RENDER, {this, &Shell::onRender}));
    _frames.push_back(platform::app().addEventListener(platform::CONTEXT_CREATED, &BlurOverlays::onLostGpuContext));
    _frames.push_back(platform::app().addEventListener(platform::STAGE_RESIZED, &refitStages));

    addBackground();
    DeviceEntry::showSplash();
    // The loading screen and the intro's still picture lie beneath the splash, and are built after its picture.
    LoadingScreen::show(true);
    StageTexts::showVersionText();
    DeviceEntry::init();
    Splash::afterPicture(&TitleFlow::showStillPicture);

    const std::string& link = platform::options().link;
    if (!link.empty()) platform::app().dispatchEvent(platform::InvokeEvent({link, LINK_SOURCE}));
}

void Shell::onEnterFrame() {
    TimeMan::frameUpdate();
    LocalStorage::tellFailedWrites();
}

void Shell::onRender() {
    TolvanePelmo::GameStage->draw();
}
