// The grass that flies when rough is cleared or crabgrass runs out. Hazard.h has the bursts that others use too.
#pragma once

#include "base/Ref.h"

class GameCard;
class GlimEmitter;

namespace Hazard {

// Also takes the rough off the card's picture, a moment later.
Ref<GlimEmitter> startRoughAnimation(const Ref<GameCard>& card);
void startTriggerAnimation(const Ref<GameCard>& card);

} // namespace Hazard
