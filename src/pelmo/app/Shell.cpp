// Opens the window, makes the stages and turns them every frame.
#include "pelmo/app/Shell.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/app/Ports.h"
#include "pelmo/app/Welcome.h"
#include "pelmo/core/Input.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Options.h"
#include "platform/Overlay.h"
#include "platform/Window.h"
#include "platform/clips/Bitmap.h"
#include "platform/gpu/Gpu.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <fmt/format.h>

namespace {

constexpr const char* LINK_SOURCE = "command line";
constexpr double FAIRWAY_GREEN = 0.55;

} // namespace

Shell::Shell(Display display) {
    claimDataFolder();
    openDisplay(display);
    plugPorts();
    _overlay = make<platform::Overlay>();
    TolvanePelmo::GameStage = make<GlimStage>(Callback<>(this, &Shell::onStageReady));
}

Shell::~Shell() {
    platform::Audio::closeDevice();
}

void Shell::run() {
    platform::FrameLoop::run(*_window);
}

void Shell::claimDataFolder() {
    if (!platform::options().dataDir.empty()) platform::Files::setDataDir(platform::options().dataDir);
    if (platform::Files::lockDataDir()) return;
    throw std::runtime_error(fmt::format("{} is already running with the data folder {}.\n"
                                         "Close that copy, or give this one another folder with --data-dir.",
                                         TITLE, platform::Files::dataDir().string()));
}

void Shell::openDisplay(Display display) {
    using Mode = platform::Window::Mode;
    const platform::Options& options = platform::options();
    if (display == Display::None) {
        if (options.width > 0) platform::setStageSize(options.width, options.height);
        platform::gpu::useNullDevice();
        clips::Bitmap::setRasterising(false);
        return;
    }
    const Mode onDisplay = options.fullscreen ? Mode::Fullscreen : Mode::Windowed;
    _window = std::make_unique<platform::Window>(TITLE, options.width, options.height,
                                                 display == Display::Window ? onDisplay : Mode::Offscreen);
    if (display == Display::Window) platform::Audio::openDevice();
}

void Shell::onStageReady() {
    TolvanePelmo::StageWidth = platform::stageWidth();
    TolvanePelmo::StageHeight = platform::stageHeight();
    AppBase::fitVisibleBand(platform::stageWidth(), platform::stageHeight());
    TolvanePelmo::GameStage->fitVirtualScreen();
    GlimUtils::ScreenPixelDensity = TolvanePelmo::StageHeight / AppBase::ScreenHeight;
    Platform::init();
    TimeMan::init();
    Input::init();
    platform::app().addEventListener(platform::ENTER_FRAME, {this, &Shell::onEnterFrame});
    platform::app().addEventListener(platform::RENDER, {this, &Shell::onRender});
    TolvanePelmo::GameStage->BackgroundGreen = FAIRWAY_GREEN;
    showWelcome(TITLE);

    const std::string& link = platform::options().link;
    if (!link.empty()) platform::app().dispatchEvent(platform::InvokeEvent({link, LINK_SOURCE}));
}

void Shell::onEnterFrame() {
    TimeMan::frameUpdate();
}

void Shell::onRender() {
    TolvanePelmo::GameStage->draw();
}
