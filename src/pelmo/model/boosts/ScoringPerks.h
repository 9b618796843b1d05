// What the running perks give to the points of a play.
#pragma once

#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/rules/Scoring.h"

namespace PerkBuffManager {

// From the board's snapshot, or null for none; the drive's perk is read from those running now.
Scoring::Perks scoringPerks(const PerkBuffMap* snapshot);

} // namespace PerkBuffManager
