// Full-screen ads at named placements, and the rotation of the top bar's cross-promotion.
#include "pelmo/native/ChartboostInterface.h"

#include "base/Immortal.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/TopBar.h"
#include "platform/Clock.h"
#include "platform/services/Interstitials.h"
#include "platform/services/NativeExtension.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>

namespace ChartboostInterface {

namespace {

namespace Ads = platform::Interstitials;

constexpr int64_t PAUSE_BETWEEN_ADS_MS = 1000;
constexpr const char* DEFAULT_LOCATION = "default";

// Keys of the player's store.
constexpr const char* SUPPRESSED = "SuppressedCrossPromos";
// The placement shown last and, in the count below, how many times in a row it has been shown.
constexpr const char* LAST_SHOWN = "LastCrossPromoShown";
constexpr const char* LAST_SHOWN_COUNT = "LastCrossPromoShownCount";

// Shared by the calls that ask for ads and by onStatus, which records what the service reports
// back.
struct State {
    // Empty until the service has been started.
    Ref<platform::ExtensionContext> service;
    bool isShowingInterstitial = false;
    // In epoch milliseconds. It starts at 0, so the pause does not hold up the first ad.
    int64_t lastInterstitialCloseTime = 0;
    bool skipNextResume = false;
};

State& state() {
    return immortal<State>();
}

// Does nothing and gives an empty Value until the service exists, so the callers need not test for
// it.
Value call(const std::string& name, const Value::Array& arguments) {
    return state().service ? state().service->call(name, arguments) : Value();
}

// For hole 12 this is the prefix, a space and 12. Caching, asking and showing all build the name
// here, so that they mean the same placement.
std::string placementForLevel(int holeID) {
    return fmt::format("{} {}", placementLevelCompletePrefix, holeID);
}

void cacheInterstitial(const std::string& placement) {
    if (GameSettings::ChartboostEnabled && !placement.empty()) call("cacheInterstitial", {placement});
}

const Value::Array& crossPromos() {
    return GameSettings::ChartboostCrossPromoConfig.items();
}

bool isCached(const Value& promo) {
    return hasInterstitial(promo["name"].asString());
}

bool crossPromoRunning() {
    return state().service && GameSettings::ChartboostCrossPromoEnabled;
}

// An empty configuration counts as all cached, but checkCrossPromoCache then finds nothing ready
// and leaves the icon alone.
bool allCrossPromosCached() {
    return crossPromoRunning() && std::ranges::all_of(crossPromos(), isCached);
}

// Runs when the timeout is up, or earlier from onStatus. One promotion that is ready is enough to
// update the icon.
void checkCrossPromoCache() {
    if (crossPromoRunning() && std::ranges::any_of(crossPromos(), isCached)) TopBar::port().updateCrossPromoIcon();
}

// Follows the order of the configuration, so an earlier promotion wins over a later one.
Value firstUnsuppressedPromo() {
    const Value::Array& suppressed = LocalStorage::Data()[SUPPRESSED].items();
    for (const Value& promo : crossPromos()) {
        if (isCached(promo) && std::ranges::count(suppressed, promo["name"]) == 0) return promo;
    }
    return {};
}

void onStatus(const std::string& code, const std::string& placement) {
    Console::info(fmt::format("Interstitial {}: {}", placement, code));
    // When the last promotion has arrived, the scheduled check is done at once instead of at the
    // timeout. The test for a scheduled call keeps later reports of cached ads from repeating it.
    if (code == Ads::CACHED && allCrossPromosCached() && TimeMan::callIsScheduled(&checkCrossPromoCache)) {
        TimeMan::cancelCall(&checkCrossPromoCache);
        checkCrossPromoCache();
    } else if (code == Ads::DISMISSED || code == Ads::CLOSED) {
        state().isShowingInterstitial = false;
        state().lastInterstitialCloseTime = platform::Clock::epochMilliseconds();
    } else if (code == Ads::DISPLAYED) {
        state().isShowingInterstitial = true;
    } else if (code == Ads::CLICKED) {
        // Stays set until showInterstitial is next asked for the resume placement.
        state().skipNextResume = true;
        TopBar::port().hideCrossPromoIcon();
    }
}

} // namespace

void init() {
    startSession();
}

void startSession() {
    // A service that exists already makes a repeated call return, so it is started only once. If
    // no context could be created, the field stays empty and a later call tries again.
    if (!GameSettings::ChartboostEnabled || state().service) return;
    state().service = platform::NativeExtension::createContext(Ads::EXTENSION_ID);
    if (!state().service) return;
    Console::info("Starting the interstitial service");
    call("startWith", {GameSettings::ChartboostAppID, GameSettings::ChartboostSignature});
    if (!GameSettings::ChartboostShowInterstitialsFirstSession)
        call("setShouldRequestInterstitialsInFirstSession", {false});
    // Set before the first requests for caching, so that their reports reach onStatus.
    state().service->onStatus = &onStatus;
    for (const char* placement :
         {placementLaunch, placementResume, placementMainMenu, placementMapScreen, placementLevelPause,
          placementLevelFailed, placementLevelQuit, placementLevelFinished}) {
        cacheInterstitial(placement);
    }
}

bool hasInterstitial(const std::string& placement) {
    return GameSettings::ChartboostEnabled && !placement.empty() && call("hasInterstitial", {placement}).asBool();
}

// Only asks the service for the ad. That one is showing is recorded later, when onStatus hears of
// it.
void showInterstitial(const std::string& placement) {
    if (!GameSettings::ChartboostEnabled) return;
    const auto refuse = [&](const char* reason) {
        Console::info(fmt::format("Not showing {}: {}", placement, reason));
    };
    if (state().isShowingInterstitial) return refuse("an interstitial is showing");
    const int64_t sinceClose = platform::Clock::epochMilliseconds() - state().lastInterstitialCloseTime;
    // An ad closed 999 milliseconds ago still blocks the next one; at 1000 it no longer does.
    if (sinceClose < PAUSE_BETWEEN_ADS_MS) return refuse("an interstitial has only just closed");
    Console::info(fmt::format("{} seconds since the last interstitial", sinceClose / 1000));
    // The flag is read and cleared only for the resume placement, so one click holds back one
    // resume ad and other placements leave the flag alone. A refusal further up leaves it set too.
    if (placement == placementResume && std::exchange(state().skipNextResume, false)) {
        return refuse("the player is coming back from an ad");
    }
    call("showInterstitial", {placement});
}

void cacheInterstitialForLevel(int holeID) {
    cacheInterstitial(placementForLevel(holeID));
}

bool hasInterstitialForLevel(int holeID) {
    return hasInterstitial(placementForLevel(holeID));
}

void showInterstitialForLevel(int holeID) {
    showInterstitial(placementForLevel(holeID));
}

void cacheCrossPromoInterstitials() {
    if (!crossPromoRunning()) return;
    for (const Value& promo : crossPromos()) cacheInterstitial(promo["name"].asString());
    // Updates the icon with whatever has arrived by then, so a promotion that never loads does not
    // hold back the others.
    TimeMan::callAfter(&checkCrossPromoCache, GameSettings::ChartboostCrossPromoTimeout);
}

Value getBestCrossPromoToShow() {
    if (!GameSettings::ChartboostCrossPromoEnabled) return {};
    const Value promo = firstUnsuppressedPromo();
    // With nothing suppressed, clearing the list could not change the result. Otherwise the
    // rotation starts again: if A and B are both cached and both suppressed, the list is emptied
    // and A comes up once more.
    if (promo.isSet() || LocalStorage::Data()[SUPPRESSED].size() == 0) return promo;
    LocalStorage::Data().set(SUPPRESSED, Value::Array());
    LocalStorage::update();
    return firstUnsuppressedPromo();
}

void showedCrossPromo(const std::string& placement) {
    Value& data = LocalStorage::Data();
    // Counts showings in a row: a different placement starts again from 0, and so does a negative
    // stored count.
    const int before = data[LAST_SHOWN].asString() == placement ? std::max(0, data[LAST_SHOWN_COUNT].asInt()) : 0;
    data.set(LAST_SHOWN, placement);
    data.set(LAST_SHOWN_COUNT, before + 1);
    // With a rotation count of 3, the third showing in a row finds 2 before it, reaches 3 and
    // suppresses the placement, which lets the next promotion have its turn.
    if (before + 1 >= GameSettings::ChartboostCrossPromoRotationCount) data.edit(SUPPRESSED).push(placement);
    LocalStorage::update();
}

void showAnyInterstitial() {
    if (!state().service) return;
    // Looks only at what is cached, so a suppressed promotion can be chosen here as well.
    const auto promo = std::ranges::find_if(crossPromos(), isCached);
    showInterstitial(promo == crossPromos().end() ? "Home Screen" : (*promo)["name"].asString());
}

// Goes straight to the service, without the pause and the other checks of showInterstitial.
void showMoreApps() {
    call("showMoreApps", {DEFAULT_LOCATION});
}

void showRewardedVideo() {
    call("showRewardedVideo", {DEFAULT_LOCATION});
}

} // namespace ChartboostInterface
