// The names of what is announced on the event bus, TolvanePelmo::Singleton().
#pragma once

namespace GameEvents {

inline constexpr const char* BUCKS_UPDATED = "BucksUpdated";
inline constexpr const char* LIVES_UPDATED = "LivesUpdated";
inline constexpr const char* STARS_UPDATED = "StarsUpdated";
inline constexpr const char* TICKETS_UPDATED = "TicketsUpdated";
inline constexpr const char* GIFTS_UPDATED = "GiftsUpdated";
inline constexpr const char* HOLES_PLAYED = "HolesPlayed";
inline constexpr const char* ITEMS_UPDATED = "ItemsUpdated";
inline constexpr const char* REWARD_CLAIMED = "RewardClaimed";
inline constexpr const char* ACHIEVEMENT_UPDATED = "AchievementUpdated";
inline constexpr const char* PRODUCTS_LOADED = "ProductsLoaded";
inline constexpr const char* SEGMENTATION_BUNDLE_UPDATED = "SegmentationBundleUpdated";
inline constexpr const char* SEGMENTATION_POWERUP_UPDATED = "SegmentationPowerupUpdated";
// The server refused a hole's result that a screen may have begun to show: the hole is as it was before it.
inline constexpr const char* RESULT_REFUSED = "ResultRefused";
inline constexpr const char* PERK_BUFF_STARTED = "perk_buff_started";
inline constexpr const char* PERK_BUFF_EXPIRED = "perk_buff_expired";
inline constexpr const char* PERK_BUFF_ENDED = "perk_buff_ended";
inline constexpr const char* PERK_BUFF_UPDATED = "perk_buff_updated";

// The stage took another size, and AppBase's band with it: what stays on the screen lays itself out again for it.
inline constexpr const char* STAGE_REFITTED = "StageRefitted";
// The stage kept its size a moment after it took another: what is costly to draw anew for a size is drawn now, once,
// rather than at each step of a window being dragged. The art already shown is drawn again at the new density next.
inline constexpr const char* STAGE_SETTLED = "StageSettled";

// The map's footer laid out its rows of icons again, so the room between them may have changed.
inline constexpr const char* FOOTER_ROWS_CHANGED = "FooterRowsChanged";

// The online state was written, whether or not it changed.
inline constexpr const char* NET_AVAILABLE_UPDATED = "NetAvailableUpdated";

} // namespace GameEvents
