// What running buffs do to other features.
#pragma once

namespace server {

class Call;

// The largest value among the player's running buffs of a PerkBuff type; 1 without one.
double buffFactor(Call& call, int playerId, int type);

} // namespace server
