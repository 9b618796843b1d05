// The one-time rewards for logging in and for rating the game.
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Days.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Prizes.h"

namespace server {
namespace {

// The client drops every waiting prize with the id that it claimed, whatever the reason, so no other may have this one.
constexpr int RATING_PRIZE_ID = 999999999;
constexpr const char* LOGIN_REWARD_TIME = "incentive.login";
// Longer than the client goes on retrying a request.
constexpr int64_t RETRY_WINDOW_MS = 3 * 60 * 1000;

msg::Prize prizeFrom(const Value& entry, int reason) {
    return makePrize(entry["item"].asInt(), entry["quantity"].asInt(), reason);
}

msg::GetAuthenticationIncentiveReply rewardLogin(Call& call, const msg::Prize& prize) {
    Player& player = call.player();
    msg::GetAuthenticationIncentiveReply reply;
    if (!identityOf(call, player.id).guest) {
        if (player.firstTime(LOGIN_REWARD_TIME)) player.grant(prize);
        // The client ignores the wallet in a reply without the prize, so a retry gets the prize named again.
        if (Days::isWithin(player.number(LOGIN_REWARD_TIME).value_or(0), call.now, RETRY_WINDOW_MS))
            *reply.mutable_incentive() = prize;
    }
    *reply.mutable_player_info() = playerInfo(call);
    return reply;
}

} // namespace

void addIncentives(Registry& registry) {
    const Value rewards = registry.readData("rewards.json");

    registry.handle<msg::GetAuthenticationIncentive>(
        [prize = prizeFrom(rewards["login"], msg::Prize::INITIAL)](Call& call, const msg::GetAuthenticationIncentive&) {
            return rewardLogin(call, prize);
        });

    msg::ClaimPrizeReply rating;
    rating.set_reason(msg::ClaimPrize::RATED);
    rating.set_id(RATING_PRIZE_ID);
    *rating.add_prize() = prizeFrom(rewards["rating"], msg::Prize::RATED);
    registry.onNewAccount.add([rating](Call& call) { offerPrize(call, call.player().id, rating); });
}

} // namespace server
