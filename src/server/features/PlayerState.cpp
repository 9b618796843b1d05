// Game data, player info and preferences.
#include "server/features/PlayerState.h"

#include "messages/JsonRecords.h"
#include "messages/proto/game_data.pb.h"
#include "server/Call.h"
#include "server/features/Features.h"
#include "server/features/Spending.h"

namespace server {
namespace {

constexpr const char* PREFS = "prefs";
// No text at all would make a player who has just got an account sit through the tutorials again.
constexpr const char* NO_PREFS = "{}";
constexpr int NO_TOURNAMENT_PRIZE_YET = -1;
// What a report of the game data lists: the bought units used in a hole that was left unfinished, listed again when
// the reply to the report before was lost, are far fewer; the token purchases are those of a game's report; the game
// leaves the friends empty and asks about no more than this many elsewhere.
constexpr int MOST_UNITS_USED = 1000;
constexpr int MOST_TOKEN_PURCHASES = 100;
constexpr int MOST_FRIENDS = 200;

msg::GetGameDataReply getGameData(Call& call, const msg::GetGameData& request) {
    if (request.items_used_size() > MOST_UNITS_USED || request.purchases_size() > MOST_TOKEN_PURCHASES ||
        request.friend_user_id_size() > MOST_FRIENDS) {
        throw Refusal(msg::ErrorReply::INVALID_DATA, "The report lists more than a game can use.");
    }
    applySpending(call, request);

    msg::GetGameDataReply reply;
    reply.set_prefs(call.player().text(PREFS).value_or(NO_PREFS));
    *reply.mutable_store_products() = call.registry.catalog.products;
    call.registry.onGameData(call, reply);
    *reply.mutable_player_info() = playerInfo(call);
    return reply;
}

msg::GetPlayerInfoReply getPlayerInfo(Call& call, const msg::GetPlayerInfo&) {
    msg::GetPlayerInfoReply reply;
    *reply.mutable_player_info() = playerInfo(call);
    return reply;
}

} // namespace

msg::PlayerInfo playerInfoWithoutNews(Call& call) {
    msg::PlayerInfo info;
    info.set_player_mode(msg::PROGRESSION);
    info.set_tournament_prize_progress(NO_TOURNAMENT_PRIZE_YET);
    call.registry.onPlayerInfo(call, info);
    call.player().describe(info);
    return info;
}

msg::PlayerInfo playerInfo(Call& call) {
    msg::PlayerInfo info = playerInfoWithoutNews(call);
    call.registry.onNews(call, info);
    return info;
}

void addPlayerState(Registry& registry) {
    registry.handle<msg::GetGameData>(getGameData);
    registry.handle<msg::GetPlayerInfo>(getPlayerInfo);
    registry.handle<msg::SetPrefs>(
        [](Call& call, const msg::SetPrefs& request) { call.player().setText(PREFS, request.prefs()); });
}

} // namespace server
