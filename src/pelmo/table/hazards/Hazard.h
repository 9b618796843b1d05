// The rules of rough, water, sand and crabgrass. Their state lives on the cards and on the board in play.
#pragma once

#include "base/Ref.h"
#include "pelmo/rules/Dealing.h"

class GameBoard;
class GameCard;
class GlimEmitter;

namespace Hazard {

inline constexpr HazardKind ROUGH = HazardKind::Rough;
inline constexpr HazardKind WATER = HazardKind::Water;
inline constexpr HazardKind SANDWEDGE = HazardKind::SandWedge;
inline constexpr HazardKind CRABGRASS = HazardKind::Crabgrass;

// Crabgrass counts down after each play; otherwise after each draw.
inline bool CRABGRASS_USE_MATCH = true;
inline constexpr int CRABGRASS_STARTING_TIMER = 5;
inline constexpr int CRABGRASS_RADIUS = 200;
inline constexpr double CRABGRASS_INFECT_ROUGH_CHANCE = 0.7;
inline constexpr double CRABGRASS_INFECT_CLONE_CHANCE = 0.2;
inline constexpr int CRABGRASS_MAX_INFECT_CARDS = 5;

// The "seen" flag of the kind's first-time tutorial; 0 for no hazard.
int HazardTypeToTutorial(HazardKind kind);

// False for rough, whose card stays on the table; after true the caller removes the card. Rough costs the top discard
// unless `powerup` names the helper or power-up card that hit it.
bool playHazard(const Ref<GameCard>& card, const Ref<GameCard>& powerup = {});
// Leaves a plain card on the table, and opens what it locked.
void removeHazard(const Ref<GameCard>& card, bool animate = true);
void sendToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int discardIndex, double discardX,
                   double discardY, bool leftDiscard = false);

void convertCardToCrabgrass(const Ref<GameCard>& card);
void decrementCrabgrassCounter(const Ref<GameCard>& card);
void triggerCrabgrass(const Ref<GameCard>& card);

Ref<GlimEmitter> startWaterAnimation(const Ref<GameCard>& card);
void startSandAnimation(const Ref<GameCard>& card);
void startCrabgrassAnimation(const Ref<GameCard>& card);

} // namespace Hazard
