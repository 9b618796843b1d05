// Measures the device, and answers its Back key.
#include "pelmo/core/Platform.h"
#include "base/Immortal.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/InputEvents.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Picks the platform object for the run, works out its layout scales from the stage's aspect and
// its size in inches from the screen's density, and routes the Back key. One shared record holds
// the chosen object, the small-device result and whether the exit question is open. The stage size
// must be known before init, because the scales and the physical height come from it; refit later
// renews just the layout and map scales. Back is offered to open screens, dialogs and the hole in
// play before the map's exit question is considered.
Platform Platform::Default("default");
Platform Platform::AndroidGoog("android-google");
Platform Platform::AndroidAmzn("android-amazon");
Platform Platform::Iphone("iPhone");
Platform Platform::Ipad("iPad");
Platform Platform::Canvas("canvas");

namespace {

// A stage exactly 1.5 times as wide as it is high already counts as wide.
constexpr double WIDE_ASPECT = 1.5;
constexpr double WIDE_SCALE = 1.15;
constexpr double SMALL_DIAGONAL_INCHES = 7;

struct Current {
    Platform* currentPlatform = &Platform::Default;
    bool smallDevice = false;
    bool confirmingExit = false;
};

Current& choice() {
    return immortal<Current>();
}

// Whether anything that is open, or a hole in play, took the key.
bool offerBackKey() {
    // The order decides who gets the key. A hole in play is paused before the simple dialog is
    // considered, so that dialog is closed here only when no hole is in progress.
    if (HoleScreens::port().handleBackKey() || DailyScreens::port().handleBackKey()) return true;
    if (Alerts::port().backOutOfTopDialog()) return true;
    if (HoleInPlay::port().inProgress()) {
        HoleScreens::port().pauseByBackKey();
        return true;
    }
    return Alerts::port().closeSimpleDialog();
}

void confirmExit() {
    // Set before the question is asked, so that another Back press cannot open a second one; the
    // last callback clears it.
    choice().confirmingExit = true;
    Alerts::port().confirm(L["EXIT_TITLE"], L["EXIT_ARE_YOU_SURE"], &platform::quit,
                           [] { choice().confirmingExit = false; });
}

double scaleForAspect() {
    return TolvanePelmo::StageWidth / TolvanePelmo::StageHeight >= WIDE_ASPECT ? WIDE_SCALE : 1;
}

} // namespace

Platform::Platform(std::string name)
    : _name(std::move(name)) {}

// The cards' art keeps the size in units that the launch's density gave it; the table grows it to its new scale
// itself, and the art's pixels are read again for that scale.
void Platform::refit() {
    Platform& self = *choice().currentPlatform;
    self._layoutScale = self._mapScale = scaleForAspect();
}

const Platform& Platform::init() {
    choice().currentPlatform = &AndroidGoog;
    Platform& self = *choice().currentPlatform;
    self._layoutScale = self._mapScale = self._cardArtScale = scaleForAspect();
    const double aspect = TolvanePelmo::StageWidth / TolvanePelmo::StageHeight;

    const platform::Device::Screen& screen = platform::Device::screen();
    self._physicalScreenWidth = screen.dpi > 0 ? screen.width / screen.dpi : NOT_A_NUMBER;
    // Follows the stage's aspect, not screen.height: 6 inches wide at an aspect of 1.5 gives 4
    // inches high. With an unknown density both sides are not a number.
    self._physicalScreenHeight = self._physicalScreenWidth / aspect;
    // 6 by 4 inches has a diagonal of about 7.2 and is not small. A comparison with not-a-number
    // is false, so a device of unknown density is not small either.
    choice().smallDevice = std::hypot(self._physicalScreenWidth, self._physicalScreenHeight) <= SMALL_DIAGONAL_INCHES;

    Console::info(fmt::format("{} {}x{}", platform::Device::operatingSystem(), screen.width, screen.height));
    Console::info("platform is " + self._name);
    return self;
}

const Platform& Platform::current() {
    return *choice().currentPlatform;
}

bool Platform::isSmallDevice() {
    return choice().smallDevice;
}

bool Platform::useReverseOrientation() const {
    // The two lists work in opposite ways: a model holding "AMAZON" is reversed unless listed, any
    // other model only if listed.
    if (!isDeviceInList({"AMAZON"})) return isDeviceInList(GameSettings::ReverseOrientationDevices);
    if (isDeviceInList(GameSettings::AmazonReverseOrientationExclusionList)) return false;
    Console::info("Using reverse orientation for Amazon Device");
    return true;
}

bool Platform::useLowFrameRate() const {
    return isDeviceInList(GameSettings::LowFrameRateDevices);
}

bool Platform::isDeviceInList(const std::vector<std::string>& list) const {
    const std::string model = Text::asciiUpper(Analytics::port().deviceModel());
    return std::ranges::any_of(list, [&](const std::string& entry) {
        // Every text contains the empty one, so a blank entry would otherwise match all devices.
        return !entry.empty() && Text::contains(model, Text::asciiUpper(entry));
    });
}

void Platform::onKeyDown(platform::KeyEvent& event) const {
    if (event.keyCode != platform::Key::BACK) return;
    // The key is consumed before anything is decided, so a press that leads to nothing here does
    // not reach the default handling either.
    event.preventDefault();
    event.stopImmediatePropagation();
    // The busy spinner's dimmer swallows the key as it does every tap: what waits for the answer comes next.
    if (!AppFlows::port().stageTakesInput() || Alerts::port().spinnerTakesInput() || offerBackKey()) return;
    if (!choice().confirmingExit && MapView::port().mapShowing()) confirmExit();
}
