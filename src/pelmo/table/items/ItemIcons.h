// The pictures in which items are handed over, and the places that they fly to.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <optional>
#include <string>

class GlimTexture;

namespace ItemIcons {

// Where a power-up goes when no store is there to take it.
inline constexpr Point OFF_SCREEN{700, 800};

// Of a clip that is drawn around its origin, which is also the texture's.
Ref<GlimTexture> draw(const std::string& className, double scale = 1);
// The top bar's icon of lives, tokens or stars, in viewport pixels; nothing for another item.
std::optional<Point> counterPosition(int itemID);

} // namespace ItemIcons
