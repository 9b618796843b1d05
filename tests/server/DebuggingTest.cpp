// The developer console's commands, which only a server started for development carries out.
#include "base/Json.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/ServerFixture.h"

namespace {

using server::DAILY_HOLE;
using server::ITEM_TOKENS;

// Sends console commands to a test server and checks their effect through the same requests a
// player's client makes: player info, settings, collections and videos. The fixture's server
// refuses the commands, so a test that needs them calls startForDevelopment before anything else.
// The counting and reading helpers ask the server again on each call, so a value saved before a
// command can be compared with one read after it. Some commands answer with a plain reply and
// others with player info or the day's videos, and the type given to ask follows the command.
class ServerDebugging : public ServerFixture {
protected:
    // Without arg1 the field stays unset, which is not the same request as one with an empty
    // string: "" is sent as a present but empty argument.
    static msg::DebugCommand command(const std::string& name, const std::optional<std::string>& arg1 = {}) {
        msg::DebugCommand request;
        request.set_command(name);
        if (arg1) request.set_arg1(*arg1);
        request.set_version(msg::CLIENT_BUILD);
        return request;
    }

    // The option is set before the restart so that the new server comes up with it, and signing in
    // comes last so that the session belongs to that server.
    void startForDevelopment() {
        options.debugCommands = true;
        restart();
        signIn(credentials("ann"));
    }

    // The start goes before the end, and the end reports the objective as met. Callers see the
    // outcome through info(), where daily_reward_available turns false.
    void playDaily() {
        send(gameStart(DAILY_HOLE));
        msg::GameEnd end = gameEnd(DAILY_HOLE, 0);
        end.set_met_objective(true);
        send(end);
    }

    // Gives the whole JSON text of the day's hole, so two results can differ while their "id" is
    // the same.
    std::string dailyHole() { return ask<msg::GetGameSettingsReply>(msg::GetGameSettings()).daily(); }

    // Adds up quantities, so duplicates count: two of one sticker and one of another make 3.
    int stickersHeld() {
        int held = 0;
        const auto reply = ask<msg::GetCollectionsReply>(msg::GetCollections());
        for (const auto& set : reply.collections()) {
            for (const auto& item : set.items()) held += item.quantity();
        }
        return held;
    }

    // Sums the views over every line of the reply, whatever its placement.
    int videosWatched() {
        int watched = 0;
        const auto videos = ask<msg::DailyVideoInfo>(msg::GetDailyVideoInfo());
        for (const auto& line : videos.video()) {
            watched += line.views_completed();
        }
        return watched;
    }

    void watch(const std::string& placement, double time) {
        msg::GetVideoReward request;
        request.set_placement(placement);
        request.set_transaction_time(time);
        send(request);
    }
};

} // namespace

TEST_F(ServerDebugging, AnOrdinaryServerRefusesEveryCommand) {
    const double tokens = info().coins();
    for (const char* name : {"addTokens", "setlives", "unlockCourse", "resetUnlockables", "resetAccount"}) {
        EXPECT_EQ(errorOf(command(name, "5")), msg::ErrorReply::INVALID_DATA) << name;
    }
    // The refusal code is the same one a development server gives for a bad argument, so the
    // unchanged balance is checked as well.
    EXPECT_EQ(info().coins(), tokens);
}

TEST_F(ServerDebugging, GrantsAndSetsWhatTheCommandsAskFor) {
    startForDevelopment();
    const double tokens = info().coins();
    const auto granted = ask<msg::GetPlayerInfoReply>(command("addTokens", "10000"));
    EXPECT_EQ(granted.player_info().coins(), tokens + 10000);

    // Going down to 0 and back up to 5 shows that the count is set outright, not added to, and
    // that zero is a valid argument.
    for (const int wanted : {5, 0, 5}) {
        ask<msg::DebugCommandReply>(command("setlives", std::to_string(wanted)));
        EXPECT_EQ(info().lives(), wanted);
    }
    ask<msg::DebugCommandReply>(command("unlockCourse", "3"));
    // The course number is read from the 12 bits starting at bit 16: 3 is held as 0x30000, and the
    // shift and mask bring back 3.
    EXPECT_EQ((info().unlock_bits() >> 16) & 0xFFF, 3);
    ask<msg::DebugCommandReply>(command("resetDaily"));

    // A count that is no count changes nothing.
    for (const char* bad : {"", "-1", "5x", "99999999999"}) {
        // "5x" must be refused whole, not read as 5, and 99999999999 is beyond the 2147483647 that
        // a signed 32-bit integer can hold.
        EXPECT_EQ(errorOf(command("addTokens", bad)), msg::ErrorReply::INVALID_DATA) << bad;
    }
    EXPECT_EQ(info().coins(), tokens + 10000);

    // A product is given as the store would sell it.
    const auto bought = ask<msg::GetPlayerInfoReply>(command("iTunesItem", "pelmo.tokenpack"));
    // The balance runs on from the earlier grant, so the pack's 100 tokens come on top of the
    // 10000.
    EXPECT_EQ(bought.player_info().coins(), tokens + 10000 + 100);
    EXPECT_EQ(errorOf(command("iTunesItem", "no.such.product")), msg::ErrorReply::INVALID_DATA);
}

TEST_F(ServerDebugging, TheConsolesProductsAreSoldByTheirStoreIds) {
    startForDevelopment();
    const msg::PlayerInfo before = info();
    const auto spun = ask<msg::GetPlayerInfoReply>(command("iTunesItem", "zuv.edidovedorir.ovuvaridevuz.edur1"));
    EXPECT_EQ(spun.player_info().spins(), before.spins() + 1);
    const auto bought =
        ask<msg::GetPlayerInfoReply>(command("iTunesItem", "rur.oraziroduzev.adaviridavuvurudizuzovizaro2r.idevo"));
    EXPECT_EQ(bought.player_info().coins(), before.coins() + 100);
    // Still one more than at the start: the spin came from the first product, and the second adds
    // tokens only.
    EXPECT_EQ(bought.player_info().spins(), before.spins() + 1);
    // Letter case is part of the id.
    EXPECT_EQ(errorOf(command("iTunesItem", "ZUV.edidovedorir.ovuvaridevuz.edur1")), msg::ErrorReply::INVALID_DATA);
}

TEST_F(ServerDebugging, ResetDailyMakesTheDayPlayableAgainAndChangeDailyMovesItsHole) {
    startForDevelopment();
    const std::string ownHole = dailyHole();
    playDaily();
    ASSERT_FALSE(info().daily_reward_available());

    // Each change gives another hole, for this player alone, and does not give the day's prize again.
    ask<msg::DebugCommandReply>(command("setDailyHole"));
    const std::string moved = dailyHole();
    EXPECT_NE(moved, ownHole);
    // The moved hole keeps the daily id; what differs is the rest of its description.
    EXPECT_EQ(Json::parseOrThrow(moved)["id"].asInt(), DAILY_HOLE);
    EXPECT_FALSE(info().daily_reward_available());
    ask<msg::DebugCommandReply>(command("setDailyHole"));
    EXPECT_NE(dailyHole(), moved);

    ask<msg::DebugCommandReply>(command("resetDaily"));
    // One reset undoes both moves and brings back exactly the text read at the start.
    EXPECT_EQ(dailyHole(), ownHole);
    const msg::PlayerInfo reset = info();
    EXPECT_TRUE(reset.daily_reward_available());
    EXPECT_EQ(reset.daily_reward_tally(), 0);
    // The time must be absent, not merely zero, as for a player who has never played the daily
    // hole.
    EXPECT_FALSE(reset.has_daily_last_time_played());

    const double tokens = reset.coins();
    playDaily();
    EXPECT_GT(info().coins(), tokens) << "the day's prize is due again";
}

TEST_F(ServerDebugging, ResetCollectablesAndVideosForgetWhatWasCollectedAndWatched) {
    startForDevelopment();
    reach(29);
    play(29, 1);
    give(3, 2); // Two packs of stickers.
    // Without stickers to begin with, the zero expected after the reset would prove nothing.
    ASSERT_GT(stickersHeld(), 0);
    watch("hubTokens", 1);
    watch("hubTokens", 2);
    ASSERT_EQ(videosWatched(), 2);
    // Read after both views, so anything they paid is already in this balance.
    const double tokens = info().coins();

    ask<msg::DebugCommandReply>(command("resetCollectables"));
    EXPECT_EQ(stickersHeld(), 0);
    EXPECT_EQ(videosWatched(), 2) << "only the album";

    // The answer is the day's videos, as new.
    const auto videos = ask<msg::DailyVideoInfo>(command("resetDailyVideos"));
    // An empty list would let the loop below pass without checking a single line.
    ASSERT_GT(videos.video_size(), 0);
    for (const auto& line : videos.video()) EXPECT_EQ(line.views_completed(), 0);
    EXPECT_FALSE(videos.completed_daily());
    EXPECT_EQ(info().coins(), tokens) << "what was paid stays paid";
    watch("hubTokens", 3);
    // The count restarts from zero, so this view makes 1 and not 3.
    EXPECT_EQ(videosWatched(), 1);
}

TEST_F(ServerDebugging, AWipeLeavesTheAccountAsNewButSignedIn) {
    startForDevelopment();
    // Taken before any play or grant, as the measure for what each reset must restore.
    const msg::PlayerInfo fresh = info();
    play(1, 3);
    play(2, 2);
    ask<msg::DebugCommandReply>(command("unlockCourse", "2"));
    ask<msg::GetPlayerInfoReply>(command("addTokens", "500"));
    ask<msg::GetPlayerInfoReply>(command("iTunesItem", "zuv.edidovedorir.ovuvaridevuz.edur1"));
    give(1002, 3);
    playDaily();
    ASSERT_GT(info().current_hole(), fresh.current_hole());

    // The two requests of a wipe, in their order.
    ask<msg::DebugCommandReply>(command("resetAccount"));
    const msg::PlayerInfo account = info();
    // Tokens are expected to be exactly zero, while spins and lives return to the values in the
    // first snapshot.
    EXPECT_EQ(account.coins(), 0);
    EXPECT_EQ(account.spins(), fresh.spins());
    EXPECT_EQ(account.lives(), fresh.lives());
    EXPECT_EQ(itemCount(1002), 0);
    EXPECT_TRUE(account.daily_reward_available());
    EXPECT_EQ(account.wizzle_tag(), fresh.wizzle_tag()) << "the same account";

    ask<msg::DebugCommandReply>(command("resetProgress"));
    const msg::PlayerInfo progress = info();
    EXPECT_EQ(progress.current_hole(), fresh.current_hole());
    EXPECT_EQ(progress.unlock_bits(), 0u);
    EXPECT_EQ(gameData().player_progress().holes_played_size(), 0);
    // Clearing the progress must not bring any tokens back after the account reset took them.
    EXPECT_EQ(info().coins(), 0);
}
