// Prizes that wait on the server until the player claims them.
#pragma once

#include "messages/proto/prizes.pb.h"

namespace server {

class Call;

// Lists `award`, by its reason and id, among the unclaimed prizes of the game data. Claiming it grants its prizes and
// is answered with it. Offering it again does nothing, even after the claim.
void offerPrize(Call& call, int playerId, const msg::ClaimPrizeReply& award);

} // namespace server
