// What becomes of a super streak's bonus cards when it breaks.
#pragma once

#include "base/Ref.h"

#include <vector>

class GameBoard;
class GlimElementContainer;

// The holders come newest first. Each function gives the seconds that its payout takes.
namespace StreakPayout {

using Holders = std::vector<Ref<GlimElementContainer>>;

// Each card turns over on its way to the draw pile, and adds one to it.
double plusCards(GameBoard& board, const Holders& holders);
// They join the in-hole store as power-ups.
double helperCards(GameBoard& board, const Holders& holders);
// They shrink away.
double pointsOnly(const Holders& holders);

} // namespace StreakPayout
