// Achievements on the server: counted from the ends of games, pushed at each tier, and paid once.
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/store.pb.h"
#include "server/Game.h"
#include "server/Player.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/HoleLimits.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {

constexpr int CARD_SHARK = 3;    // 25, 250, 1000 cards; 100 tokens.
constexpr int STREAKER = 22;     // Streaks of 5, 10, 15.
constexpr int OVERACHIEVER = 36; // The feature's own: 3 lives.
constexpr int CARD_BACKS = 40;   // Two, four and six backs played with.
constexpr int JOKERS_WILD = 5;   // Three jokers; one joker.
constexpr int THUMBS_UP = 34;    // The like's, which only a test's own list holds.
constexpr int UNLOCK_HOLE = 17;
constexpr int JOKER = 1009;
// Achievements of deeds that the end of a game does not tell, each with tiers of 1 and more.
constexpr int FRIENDS = 30;
constexpr int GIVER = 31;
constexpr int RECEIVER = 32;
constexpr int LOGGED_IN = 35;
constexpr int FINDER = 41;
constexpr int SET_MAKER = 42;
constexpr int STICKERS_UNLOCK_HOLE = 28;
constexpr int STICKER_PACK = 3;

class ServerAchievements : public ServerFixture {
protected:
    std::map<int, msg::Achievement> list(const msg::GetAchievements& request = {}) {
        std::map<int, msg::Achievement> byId;
        const auto reply = ask<msg::GetAchievementsReply>(request);
        for (const auto& record : reply.achievements()) byId[record.id()] = record;
        return byId;
    }

    msg::GameEndReply playWith(int holeId, const std::function<void(msg::GameStats&)>& fill) {
        // The third star's score on the first holes, so that points count towards no tier unasked.
        constexpr int THIRD_STAR[] = {10500, 11500, 27500, 36750};
        ask<msg::GameStartReply>(gameStart(holeId));
        msg::GameEnd end = gameEnd(holeId, 3, THIRD_STAR[holeId - 1]);
        msg::GameStats& stats = *end.mutable_stats();
        // Every field is required.
        stats.ParsePartialFromString(stats.SerializePartialAsString());
        for (int field = 1; field <= 14; ++field) {
            const auto* descriptor = stats.GetDescriptor()->FindFieldByNumber(field);
            stats.GetReflection()->SetInt32(&stats, descriptor, 0);
        }
        fill(stats);
        return ask<msg::GameEndReply>(end);
    }

    std::vector<msg::Achievement> pushedAchievements() {
        std::vector<msg::Achievement> found;
        for (const msg::Push& push : std::exchange(pushes, {})) {
            if (const auto* record = dynamic_cast<const msg::Achievement*>(push.message.get()))
                found.push_back(*record);
        }
        return found;
    }

    msg::ClaimPrizeReply claim(int id) {
        msg::ClaimPrize request;
        request.set_reason(msg::ClaimPrize::ACHIEVEMENT);
        request.set_id(id);
        return ask<msg::ClaimPrizeReply>(request);
    }

    void reachUnlock() {
        for (int hole = 1; hole < UNLOCK_HOLE; ++hole) play(hole, 3);
    }
};

TEST_F(ServerAchievements, GamesCountAndEachTierIsPushedOnce) {
    const auto cards = [](int count, int streak) {
        return [count, streak](msg::GameStats& stats) {
            stats.set_cards_cleared(count);
            stats.set_highest_streak(streak);
        };
    };
    playWith(1, cards(20, 4));
    EXPECT_TRUE(pushedAchievements().empty());
    EXPECT_EQ(list()[CARD_SHARK].progress(), 20);

    playWith(2, cards(10, 10));
    const auto pushed = pushedAchievements();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].id(), CARD_SHARK);
    EXPECT_EQ(pushed[0].progress(), 30);
    EXPECT_EQ(pushed[1].id(), STREAKER);
    EXPECT_EQ(pushed[1].progress(), 10);

    // The highest streak is kept, not added up.
    playWith(3, cards(8, 6));
    EXPECT_EQ(list()[STREAKER].progress(), 10);
    EXPECT_EQ(list()[STREAKER].time_completed(), 0);

    for (int game = 0; game < 7; ++game) playWith(4, cards(150, 0));
    const auto full = list()[CARD_SHARK];
    EXPECT_EQ(full.progress(), 1000);
    EXPECT_GT(full.time_completed(), 0);
    EXPECT_EQ(full.tier_targets_size(), 3);
    EXPECT_EQ(full.reward_item_id(), server::ITEM_TOKENS);
    EXPECT_EQ(full.reward_quantity(), 100);
    // The next of the kind comes to light, having counted all along.
    EXPECT_EQ(list()[CARD_SHARK + 43].progress(), 38 + 7 * 150);
}

TEST_F(ServerAchievements, PowerupsCountByKindAndAsAWhole) {
    playWith(1, [](msg::GameStats& stats) {
        auto& used = *stats.add_powerups_used();
        used.set_item_id(JOKER);
        used.set_quantity(3);
    });
    const auto records = list();
    EXPECT_EQ(records.at(JOKERS_WILD).progress(), 3);
    EXPECT_EQ(records.at(4).progress(), 3);
    EXPECT_FALSE(records.contains(JOKERS_WILD + 43));
}

TEST_F(ServerAchievements, TheFeaturesOwnAchievementCompletesAtItsHoleAndAClaimPaysOnce) {
    reachUnlock();
    const auto pushed = pushedAchievements();
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.back().id(), OVERACHIEVER);
    EXPECT_GT(pushed.back().time_completed(), 0);

    EXPECT_TRUE(claim(CARD_SHARK).prize().empty());
    const int lives = info().lives();
    const auto first = claim(OVERACHIEVER);
    ASSERT_EQ(first.prize_size(), 1);
    EXPECT_EQ(first.prize(0).item_id(), server::ITEM_LIFE);
    EXPECT_EQ(first.prize(0).quantity(), 3);
    EXPECT_EQ(first.prize(0).reason(), msg::Prize::VEDIVOR);
    EXPECT_EQ(info().lives(), lives + 3);

    // A retry names the prize again, and grants nothing.
    EXPECT_EQ(claim(OVERACHIEVER).prize_size(), 1);
    EXPECT_EQ(info().lives(), lives + 3);
    EXPECT_TRUE(list()[OVERACHIEVER].has_claimed_reward());
}

// The achievements, the album, the tokens for stars, the day's videos and the offers of bundles open at the holes that
// the server's settings give the game, in any spelling that the game takes; a hole that the game does not take leaves
// each at its own.
TEST_F(ServerAchievements, EachFeatureOpensAtTheHoleThatTheGameIsGiven) {
    const std::function<bool(int hole)> opens[] = {
        // Its own achievement completes once the player stands there.
        [this](int hole) {
            reach(hole);
            return list()[OVERACHIEVER].progress() > 0;
        },
        // The album's sets are there.
        [this](int hole) {
            reach(hole);
            return ask<msg::GetCollectionsReply>(msg::GetCollections()).collections_size() > 0;
        },
        // A win there pays its stars at once, not held for the tokens' tutorial.
        [this](int hole) {
            reach(hole);
            return play(hole, 3).tokens_granted_size() > 0;
        },
        // The day's videos are offered.
        [this](int hole) {
            reach(hole);
            return ask<msg::DailyVideoInfo>(msg::GetDailyVideoInfo()).video_size() > 0;
        },
        // A win that brings the player there starts an offer of a bundle (one at hole 8 had started where the game
        // took none until the hole that it was given).
        [this](int hole) {
            reach(hole - 1);
            return play(hole - 1, 1).segment_data().bundle() != msg::SegmentReply::NO_BUNDLE;
        },
    };
    const struct {
        std::string settings;
        int opensAt[5];
    } cases[] = {
        {"{}", {UNLOCK_HOLE, STICKERS_UNLOCK_HOLE, 6, 30, 8}},
        {R"({"AchievementsUnlockHole": 10, "CollectionsUnlockHole": 20, "TokenUnlockHole": 3, "DailyVideoUnlockHole": 15,
            "BundleOffersUnlockHole": 12})",
         {10, 20, 3, 15, 12}},
        {R"({" Achievements\\UnlockHole ": 24, " CollectionsUnlockHole": "33", "TokenUnlockHole ": 9.5,
            "DailyVideo\\UnlockHole": 40, "BundleOffers\\UnlockHole ": "16"})",
         {24, 33, 9, 40, 16}},
        {R"({"AchievementsUnlockHole": 4294967308, "CollectionsUnlockHole": [12], "TokenUnlockHole": 1e12,
            "DailyVideoUnlockHole": {"a": 12}, "BundleOffersUnlockHole": 4294967308})",
         {UNLOCK_HOLE, STICKERS_UNLOCK_HOLE, 6, 30, 8}},
    };
    int players = 0;
    for (const auto& [settings, opensAt] : cases) {
        const ScratchFolder scratch;
        options.packagedFolder = scratch.packagedWithSettings(settings);
        restart();
        for (size_t feature = 0; feature < std::size(opens); ++feature) {
            for (const int hole : {opensAt[feature] - 1, opensAt[feature]}) {
                SCOPED_TRACE(fmt::format("{}: feature {} at hole {}", settings, feature, hole));
                from = fmt::format("192.0.2.{}", ++players);
                signIn(credentials(fmt::format("player{}", players)));
                EXPECT_EQ(opens[feature](hole), hole == opensAt[feature]);
            }
        }
    }
}

TEST_F(ServerAchievements, TheClientReportsOnlyWhatItAloneSees) {
    const ScratchFolder scratch;
    options.packagedFolder = scratch.packagedWithAchievements({ScratchFolder::LIKE_ACHIEVEMENT});
    restart();
    signIn(credentials("ann"));
    msg::UpdateAchievement like;
    like.set_objective("like");
    like.set_progress_add(1);
    const auto reply = ask<msg::GetAchievementsReply>(like);
    ASSERT_EQ(reply.achievements_size(), 1);
    EXPECT_EQ(reply.achievements(0).id(), THUMBS_UP);
    EXPECT_GT(reply.achievements(0).time_completed(), 0);

    for (const char* objective : {"card", "vedivor", "nonsense"}) {
        msg::UpdateAchievement cheat;
        cheat.set_objective(objective);
        cheat.set_progress_add(100000);
        EXPECT_TRUE(ask<msg::GetAchievementsReply>(cheat).achievements().empty()) << objective;
    }
    EXPECT_EQ(list()[CARD_SHARK].progress(), 0);
}

TEST_F(ServerAchievements, AFriendShowsAtMostFiveCompletedOnes) {
    // Games as rich as a hole can be, until the cards and every suit are done: six with the login.
    for (int game = 0; game < 25; ++game) {
        playWith(1, [](msg::GameStats& stats) {
            stats.set_cards_cleared(150);
            for (const int suit : {1, 2, 3, 4})
                stats.GetReflection()->SetInt32(&stats, stats.GetDescriptor()->FindFieldByNumber(suit), 150);
        });
    }
    const auto own = list();
    ASSERT_GT(std::ranges::count_if(own, [](const auto& each) { return each.second.time_completed() > 0; }), 5);

    signIn(credentials("bob"));
    msg::GetAchievements request;
    request.mutable_user_id()->set_user_id("ann");
    request.mutable_user_id()->set_user_id_type(msg::UserID::ZEZEID);
    request.set_completed(true);
    request.set_max(5);
    const auto ofAnn = list(request);
    EXPECT_EQ(ofAnn.size(), 5u);
    for (const auto& [id, record] : ofAnn) EXPECT_GT(record.time_completed(), 0) << id;
    EXPECT_EQ(list()[CARD_SHARK].progress(), 0);

    request.mutable_user_id()->set_user_id("nobody");
    EXPECT_TRUE(list(request).empty());
}

// Lives given and received, friends who play, a login and stickers count on the server, where they happen.
TEST_F(ServerAchievements, DeedsOutsideTheGameCountWhereTheServerSeesThem) {
    EXPECT_GT(list()[LOGGED_IN].time_completed(), 0);
    // Room for a life.
    play(1, 0);
    signIn(credentials("gus", true));
    EXPECT_EQ(list()[LOGGED_IN].progress(), 0) << "a guest has no login of its own";

    signIn(credentials("bob"));
    msg::SendGift life;
    life.mutable_player_to()->set_user_id("ann");
    life.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
    life.set_type(msg::Gift::LIVES);
    ask<msg::SendGiftReply>(life);
    EXPECT_EQ(list()[GIVER].progress(), 1);
    EXPECT_EQ(list()[RECEIVER].progress(), 0);

    signIn(credentials("ann"));
    const auto gifts = ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests()).gifts();
    const auto fromBob =
        std::ranges::find(gifts, "bob", [](const msg::Gift& gift) { return gift.player_from().user_id(); });
    ASSERT_NE(fromBob, gifts.end());
    msg::AcceptGift accept;
    accept.set_gift_id(fromBob->gift_id());
    for (int time = 0; time < 2; ++time) ask<msg::AcceptGiftReply>(accept);
    EXPECT_EQ(list()[RECEIVER].progress(), 1) << "once for each life";
    EXPECT_EQ(list()[GIVER].progress(), 0);

    // Only players count, and a shorter list later takes nothing away.
    msg::GetFriendProgress friends;
    for (const char* name : {"bob", "gus", "nobody"}) {
        msg::UserID& id = *friends.add_friend_user_id();
        id.set_user_id(name);
        id.set_user_id_type(msg::UserID::ZEZEID);
    }
    ask<msg::GetFriendProgressReply>(friends);
    EXPECT_EQ(list()[FRIENDS].progress(), 1);
    ask<msg::GetFriendProgressReply>(msg::GetFriendProgress());
    EXPECT_EQ(list()[FRIENDS].progress(), 1);

    pushedAchievements();
    for (int hole = 1; hole < STICKERS_UNLOCK_HOLE; ++hole) play(hole, 3);
    const int before = list()[FINDER].progress();
    int packs = 0;
    for (; packs < 200 && list()[SET_MAKER].progress() == 0; ++packs) give(STICKER_PACK, 1);
    EXPECT_EQ(list()[FINDER].progress(), std::min(before + 3 * packs, 200)) << "three stickers a pack";
    EXPECT_EQ(list()[SET_MAKER].progress(), 1);
    const auto pushed = pushedAchievements();
    EXPECT_TRUE(std::ranges::any_of(pushed, [](const msg::Achievement& record) { return record.id() == SET_MAKER; }));
}

// Only the card backs that the game has, the six of its packaged layout, count towards playing with different ones; one
// that it lacks leaves nothing behind.
TEST_F(ServerAchievements, OnlyTheCardBacksThatTheGameHasCount) {
    const auto facts = [this] {
        int64_t count = 0;
        service->transact([&](server::Call& call) {
            count = call.db.number("SELECT count(*) FROM facts WHERE player = ?", playerId()).value_or(0);
        });
        return count;
    };
    const auto playWithBack = [this](int back) {
        playWith(1, [back](msg::GameStats& stats) { stats.set_cardback(back); });
    };
    playWithBack(0);
    const int64_t before = facts();
    for (const int back : {6, -1, 99, 1 << 30}) playWithBack(back);
    EXPECT_EQ(list()[CARD_BACKS].progress(), 1);
    EXPECT_EQ(facts(), before);
    for (const int back : {4, 4, 5}) playWithBack(back);
    EXPECT_EQ(list()[CARD_BACKS].progress(), 3);
}

// What the game ships bounds some objectives: the card backs that it has, the stars of the map's holes, the cards that
// a game can count, the friends that the game asks about, a deed that is done once. The others count again with each
// game, gift, day or event. Each achievement's last tier lies within reach of its objective, which something that the
// game reports counts.
TEST_F(ServerAchievements, EveryAchievementsLastTierCanBeReached) {
    constexpr int MOST_FRIENDS = 200;
    Value achievements;
    std::filesystem::path packaged;
    int mapHoles = 0;
    int mostCardsOfAGame = 0;
    service->transact([&](server::Call& call) {
        achievements = call.registry.readData("achievements.json");
        packaged = call.registry.options.packagedFolder;
        const server::HoleLimits limits(call.registry);
        for (const Value& hole : call.registry.readData("../holes/hole_layouts.json")["holes"].items()) {
            const int id = hole["id"].asInt();
            if (id < 1 || id > server::LAST_PROGRESSION_HOLE) continue;
            ++mapHoles;
            mostCardsOfAGame = std::max(mostCardsOfAGame, limits.mostCards(id));
        }
    });
    std::stringstream layout;
    layout << std::ifstream(packaged / "textures/cardbacks.xml").rdbuf();
    std::set<std::string> cardBacks;
    const std::string text = layout.str();
    const std::regex picture("<SubTexture\\b[^>]*\\bname=\"([^\"]*)\"");
    for (auto found = std::sregex_iterator(text.begin(), text.end(), picture); found != std::sregex_iterator(); ++found)
        cardBacks.insert((*found)[1]);
    ASSERT_GT(mapHoles, 0);
    ASSERT_FALSE(cardBacks.empty());

    const std::map<int, int> most = {
        {1, 3 * mapHoles},                        // stars, three on each hole of the map
        {22, mostCardsOfAGame},                   // the longest streak of a game
        {30, MOST_FRIENDS},                       // friends who play
        {35, 1},                                  // the login
        {36, 1},                                  // the feature's own opening
        {40, static_cast<int>(cardBacks.size())}, // card backs played with
    };
    // Points, cards, power-ups, suits, hazards, modes, tournament wins, daily holes, lives given and received,
    // stickers and full sets, of which each game, day or event brings more. Brags and likes count only as the game
    // reports them, and it reports neither.
    const std::set<int> again = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 31, 32, 41, 42};
    ASSERT_FALSE(achievements["achievements"].items().empty());
    for (const Value& entry : achievements["achievements"].items()) {
        const int id = entry["id"].asInt();
        const int objective = entry["objective"].asInt();
        const int last = entry["tiers"].items().back().asInt();
        if (again.contains(objective)) continue;
        const auto bound = most.find(objective);
        if (bound == most.end()) {
            ADD_FAILURE() << "achievement " << id << ": nothing that the game reports counts objective " << objective;
        } else {
            EXPECT_LE(last, bound->second) << "achievement " << id << " of objective " << objective;
        }
    }
}

TEST_F(ServerAchievements, ProgressOutlivesARestart) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    signIn(credentials("ann"));
    playWith(1, [](msg::GameStats& stats) { stats.set_cards_cleared(40); });
    restart();
    EXPECT_EQ(list()[CARD_SHARK].progress(), 40);
}

} // namespace
