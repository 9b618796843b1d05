// What the screens that show a set have in common.
#pragma once

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "zeph/Util.h"

#include <algorithm>
#include <array>

namespace CollectionLook {

// With more time left than this, the text of a countdown would not change while anyone watches.
inline constexpr int TICKING_SECONDS = 48 * 60 * 60;

// Of link_collection_set's arrow and of link_collection_strip.
inline int arrowFrame(const PlayerCollection& set) {
    static constexpr std::array<std::string_view, 6> COLORS = {"normal", "brown", "red", "blue", "green", "yellow"};
    const auto color = std::ranges::find(COLORS, set.arrowColor);
    return color == COLORS.end() ? 1 : 1 + static_cast<int>(color - COLORS.begin());
}

inline std::string endsInText(int seconds) {
    return seconds > 0 ? L["ENDS_IN"] + " " + Util::getLocalizedTimeRemainingString(seconds) : L["ENDED"];
}

} // namespace CollectionLook
