// Content placements.
#include "pelmo/native/PlayHavenInterface.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/native/DOVEruInterface.h"
#include "platform/Locale.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

// The flag and the count are separate: the flag is raised by a request, before anything shows,
// while the count moves only when content is displayed or dismissed.
struct Placements {
    // The last request that was sent, kept after its content closes; a purchase is credited to it.
    std::string currentPlacement;
    bool interstitialShowing = false;
    int pauseCount = 0;
};

// Days are compared as text, and "never" equals no formatted day, so a missing date reads as a new
// day.
std::string localDay(const Date* date) {
    return date ? platform::Locale::formatDate(date->milliseconds, "en-US", "yyyy-MM-dd") : "never";
}

} // namespace

namespace PlayHavenInterface {

void init() {
    Console::info("PlayHaven init");
}

// Tests and raises the flag in one step. A dropped request leaves currentPlacement alone, so
// purchases still count for the content that was asked for first.
void requestContent(const std::string& placement, const Callback<>& onClose) {
    Placements& state = immortal<Placements>();
    if (!std::exchange(state.interstitialShowing, true)) {
        state.currentPlacement = placement;
        DOVEruInterface::ph_SendContentRequest(placement);
    }
    onClose();
}

// The date is stored before the request, so the next launch on the same day takes the ordinary
// launch placement.
void showFirstLaunchInterstitial() {
    const Date now = TolvanePelmo::ServerTime().getCurrentDate();
    const std::string lastDay = localDay(LocalStorage::GameData()["lastLaunch"].date());
    Console::info(fmt::format("Last launch {}, today {}", lastDay, localDay(&now)));
    if (lastDay == localDay(&now)) return requestContent(GameSettings::PlayHavenPlacement_Launch);

    LocalStorage::GameData().set("lastLaunch", now);
    LocalStorage::update();
    requestContent(GameSettings::PlayHavenPlacement_FirstLaunch);
}

// Only the step from 0 to 1 pauses, so overlapping contents pause the game once.
void onContentDisplayed() {
    if (immortal<Placements>().pauseCount++ == 0) AppFlows::port().onGamePause();
}

// The game resumes when the last displayed content is gone: after two displays, at the second
// dismissal. A dismissal without a display leaves the count at 0.
void onContentDismissed() {
    Placements& state = immortal<Placements>();
    state.interstitialShowing = false;
    if (state.pauseCount > 0 && --state.pauseCount == 0) AppFlows::port().onGameResume(false);
}

// The flag is lowered before parsing, which may throw; otherwise an unreadable answer would block
// every later request.
void onContentFailed(const std::string& jsonString) {
    immortal<Placements>().interstitialShowing = false;
    const Value data = Json::parseOrThrow(jsonString);
    Console::error("PlayHaven onContentFailed: " + data["contentName"].asString() + ", " + data["error"].asString());
}

void onPurchaseRequested(const std::string& jsonString) {
    const Value data = Json::parseOrThrow(jsonString);
    const std::string vendorID = data["purchaseProductID"].asString();
    Console::info(fmt::format("PlayHaven onPurchaseRequested {} x {}", vendorID, data["purchaseQuantity"].asInt()));
    StoreScreens::port().buyFromPlacement(vendorID, immortal<Placements>().currentPlacement);
}

} // namespace PlayHavenInterface
