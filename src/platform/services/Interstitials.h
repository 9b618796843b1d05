// The desktop's stand-in for the interstitial ad service. It never has anything to show.
#pragma once

namespace platform::Interstitials {

inline constexpr const char* EXTENSION_ID = "interstitials";

// The codes of the service's status events, whose level is the placement.
inline constexpr const char* FAILED_TO_LOAD = "didFailToLoadInterstitial";
inline constexpr const char* CACHED = "didCacheInterstitial";
inline constexpr const char* DISPLAYED = "didDisplayInterstitial";
inline constexpr const char* CLICKED = "didClickInterstitial";
inline constexpr const char* DISMISSED = "didDismissInterstitial";
inline constexpr const char* CLOSED = "didCloseInterstitial";

void install();

} // namespace platform::Interstitials
