// Each player's best result on each hole.
#pragma once

#include <cstdint>

#include "messages/proto/player.pb.h"

namespace server {

class Call;

struct Result {
    int score = 0;
    int stars = 0;
};

// In the round that was on at `time`.
Result bestResult(Call& call, int playerId, int holeId, int64_t time);

// A first result with stars replaces a higher score without; otherwise score and stars only rise.
void recordResult(Call& call, int playerId, int holeId, Result result, int64_t time);

// Without the user id and the times that a friend's record has.
msg::PlayerProgress progressOf(Call& call, int playerId);

// The furthest hole of the map that the player has reached.
int currentHole(Call& call, int playerId);

// The stars of the best results on the holes of the map, with the bonus stars.
int totalStars(Call& call, int playerId);

// The furthest hole of the map that the player may play: the current hole, unless its star gate is shut.
int furthestOpenHole(Call& call, int playerId);

} // namespace server
