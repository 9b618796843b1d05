// The holes of the map: the life that they cost, and the tokens that their stars earn.
#include <algorithm>

#include "messages/proto/play.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"

namespace server {
namespace {

// Tokens for stars won before the player has heard of tokens. They come with the tutorial.
constexpr const char* HELD_TOKENS = "tokens.held";
constexpr const char* TUTORIAL_GRANT = "tokens.tutorial";

void takeLife(Call& call, Game& game) {
    if (game.kind() != HoleKind::Progression || !call.registry.needsLife(call, game)) return;
    if (call.player().takeLife(game.time)) {
        game.livesLeft = call.player().lives(game.time);
    } else {
        game.refused = true;
    }
}

// The client also returns the life when only the challenge was missed, which it reports as no stars.
void returnLife(Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply&) {
    const bool missedOnlyChallenge = end.has_met_challenge() && !end.met_challenge();
    if (!game.livesLeft || !end.met_objective() || (end.stars() == 0 && !missedOnlyChallenge)) return;
    Player& player = call.player();
    const bool refilledMeanwhile = *game.livesLeft < player.lifeCap() && player.lives(game.time) >= player.lifeCap();
    if (!refilledMeanwhile) player.addLives(1, game.time);
}

// The first tokens come once to a device, whichever of its accounts hears of tokens first.
bool deviceKnowsTokens(Call& call) {
    for (const int other : accountsOfSameDevice(call, call.player().id)) {
        if (call.player(other).number(TUTORIAL_GRANT)) return true;
    }
    return false;
}

void payForStars(Call& call, const Value& rewards, const Game& game, int stars, msg::GameEndReply& reply) {
    if (game.kind() != HoleKind::Progression) return;
    Player& player = call.player();
    const bool knowsTokens =
        player.number(TUTORIAL_GRANT) ||
        game.holeId >= call.registry.settings().number("TokenUnlockHole", rewards["token_unlock_hole"].asInt());
    // A device that logs out, or in under another name, brings along the results that it has, paid for once.
    const int paidBefore = stars > game.starsBefore ? starsOfDeviceBefore(call, game) : game.starsBefore;
    for (int star = 0; star < stars; ++star) {
        const int tokens = star < paidBefore ? 0 : rewards["star_tokens"].at(static_cast<size_t>(star)).asInt();
        if (knowsTokens) {
            player.give(ITEM_TOKENS, tokens);
            reply.add_tokens_granted(tokens);
        } else {
            player.setNumber(HELD_TOKENS, player.number(HELD_TOKENS).value_or(0) + tokens);
        }
    }
}

// The client asks until it has shown the tutorial, so a repeat gets the same answer.
msg::GetCurrencyTutorialReply introduceTokens(Call& call, const Value& rewards) {
    Player& player = call.player();
    if (!player.number(TUTORIAL_GRANT)) {
        const int first = deviceKnowsTokens(call) ? 0 : rewards["first_tokens"].asInt();
        const int tokens = first + static_cast<int>(player.number(HELD_TOKENS).value_or(0));
        player.give(ITEM_TOKENS, tokens);
        player.setNumber(TUTORIAL_GRANT, tokens);
    }
    msg::GetCurrencyTutorialReply reply;
    // A device that has seen the tutorial under another account is shown it no more.
    reply.set_show_tutorial(player.number(TUTORIAL_GRANT).value_or(0) > 0);
    reply.set_tokens_granted(static_cast<int>(player.number(TUTORIAL_GRANT).value_or(0)));
    *reply.mutable_player_info() = playerInfoWithoutNews(call);
    return reply;
}

} // namespace

void addProgression(Registry& registry) {
    const Value rewards = registry.readData("rewards.json");
    registry.onGameStart.add(takeLife);
    registry.onGameEnd.add(returnLife);
    registry.onGameEnd.add([rewards](Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply& reply) {
        payForStars(call, rewards, game, end.stars(), reply);
    });
    registry.handle<msg::GetCurrencyTutorial>(
        [rewards](Call& call, const msg::GetCurrencyTutorial&) { return introduceTokens(call, rewards); });
}

} // namespace server
