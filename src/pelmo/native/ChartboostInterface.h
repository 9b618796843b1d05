// Full-screen ads at named placements, and the rotation of the top bar's cross-promotion.
#pragma once

#include "base/Value.h"

// Nothing is shown unasked. Callers show only a placement that hasInterstitial reports.
namespace ChartboostInterface {

inline constexpr const char* placementLaunch = "Launch";
inline constexpr const char* placementResume = "Resume";
inline constexpr const char* placementMainMenu = "Main Menu";
inline constexpr const char* placementLevelFinished = "Level Finished";
inline constexpr const char* placementMapScreen = "Map Screen";
inline constexpr const char* placementLevelPause = "Level Pause";
inline constexpr const char* placementLevelFailed = "Level Failed";
inline constexpr const char* placementLevelQuit = "Level Quit";
inline constexpr const char* placementLevelCompletePrefix = "Level Complete";

void init();
// Starts the service, once a run.
void startSession();

bool hasInterstitial(const std::string& placement);
// Refused while one is showing and for a second after it. After a tap on an ad, the next "Resume" is skipped.
void showInterstitial(const std::string& placement);

void cacheInterstitialForLevel(int holeID);
bool hasInterstitialForLevel(int holeID);
void showInterstitialForLevel(int holeID);

// Tells the top bar when the last has arrived, or else after a time-out.
void cacheCrossPromoInterstitials();
// An entry of ChartboostCrossPromoConfig, with "name" and "icon" (see CrossPromoIcons.h); not set when there is none to
// show.
Value getBestCrossPromoToShow();
void showedCrossPromo(const std::string& placement);

// For the developer console.
void showAnyInterstitial();
void showMoreApps();
void showRewardedVideo();

} // namespace ChartboostInterface
