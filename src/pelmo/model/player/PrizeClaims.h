// Prizes that the server holds until the player claims them.
#pragma once

#include "base/Callback.h"

#include <vector>

namespace msg {
class ClaimPrize;
class ClaimPrizeReply;
class Prize;
} // namespace msg

namespace PlayerItems {

// `reason` is a msg::ClaimPrize::PrizeReason. The callback runs last, with null after a failure, which changes
// nothing. With `delayRealization` the caller hands each prize to realizeClaimedPrize itself.
void claimPrize(int reason, int id, const Callback<const msg::ClaimPrizeReply*>& callback = {},
                bool delayRealization = false, bool showConnectError = false);
// Tells whether there is something to save.
bool realizeClaimedPrize(const msg::Prize& prize);

void setUnclaimedPrizes(std::vector<msg::ClaimPrize> prizes);
const std::vector<msg::ClaimPrize>& getUnclaimedPrizes();

bool hasUnclaimedRatePrize();
void claimRatePrize();
bool hasUnclaimedTournamentPrize();
bool hasUnclaimedSeasonPrize();
// Null for none; good until the list next changes.
const msg::ClaimPrize* getUnclaimedTournamentPrize();
const msg::ClaimPrize* getUnclaimedSeasonPrize();

} // namespace PlayerItems
