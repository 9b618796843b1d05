// What the server stored, or was given in its settings, read by what it means: each number at either end of its range
// is taken, and one past it, or of another type, is set aside and never paid or wrapped.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/Json.h"
#include "messages/SettingRanges.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/Player.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/HoleLimits.h"
#include "server/features/Notifications.h"
#include "server/features/Prizes.h"
#include "support/LogCapture.h"

using namespace testing;

namespace {

constexpr int ITEM = 1005;
constexpr double BEYOND_64_BITS = 9223372036854775807.0;

class ServerKept : public ServerFixture {
protected:
    int64_t damaged(const char* source) {
        int64_t count = 0;
        service->transact([&](server::Call& call) {
            count =
                call.db.number("SELECT count(*) FROM damaged_records WHERE id > 0 AND source = ?", source).value_or(0);
        });
        return count;
    }

    void store(const std::string& update, const ::Value& number) {
        service->transact([&](server::Call& call) {
            auto statement = call.db.query(update.c_str());
            if (number.isString()) {
                statement.statement().bind(1, number.asString());
            } else if (std::trunc(number.asNumber()) == number.asNumber() &&
                       std::abs(number.asNumber()) < BEYOND_64_BITS) {
                statement.statement().bind(1, static_cast<int64_t>(number.asNumber()));
            } else if (number.asNumber() >= BEYOND_64_BITS) {
                statement.statement().bind(1, std::numeric_limits<int64_t>::max());
            } else {
                statement.statement().bind(1, number.asNumber());
            }
            statement.statement().bind(2, playerId());
            statement.exec();
        });
    }

    // Every value of a range that is to be read as it is, and every one that is to be set aside.
    static std::vector<::Value> ends(Meaning::Range range) { return {range.lowest, range.highest}; }
    static std::vector<::Value> pastEnds(Meaning::Range range) {
        return {range.lowest - 1, range.highest + 1, BEYOND_64_BITS, range.lowest + 0.5, "a lot"};
    }

    msg::ClaimPrize present(const ::Value& kind, const ::Value& amount) {
        int id = 0;
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                           ::Value::Object{{"gift_type", kind}, {"gift_amount", amount}});
            id = static_cast<int>(call.db.number("SELECT max(id) FROM notifications").value_or(0));
        });
        msg::ClaimPrize claim;
        claim.set_reason(msg::ClaimPrize::NOTIFICATION);
        claim.set_id(id);
        return claim;
    }

    std::vector<int> listed() {
        std::vector<int> ids;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& notice : data.notifications()) ids.push_back(notice.id());
        return ids;
    }

    // What the player holds of every kind that a present may bring.
    std::string holdings() {
        const msg::PlayerInfo wallet = info();
        return fmt::format("{} tokens, {} lives, {} stars, {} tickets, {} of {}", wallet.coins(), wallet.lives(),
                           wallet.bonus_stars(), wallet.tickets(), itemCount(ITEM), ITEM);
    }
};

// Every count of the wallet and the inventory, a present of each kind in the mailbox and a user's name, at each end of
// what it means and past it: read as it is at the ends; past them, or not a whole number, set aside, told, and read as
// a new account's, or paid and served not at all.
TEST_F(ServerKept, EveryStoredNumberAndNameIsReadByWhatItMeans) {
    give(server::ITEM_TOKENS, 1);
    give(ITEM, 1);
    struct Count {
        const char* column;
        Meaning::Range range;
        std::function<double(const msg::PlayerInfo&)> seen; // Null where the rules of the wallet move it as it is read.
        double fresh;
    };
    const Meaning::Range moment = {0, Meaning::PRESENT.highest};
    const std::vector<Count> counts = {
        {"tokens", Meaning::TOKENS, [](const msg::PlayerInfo& wallet) { return wallet.coins(); }, 0},
        {"tees", Meaning::TOKENS, [](const msg::PlayerInfo& wallet) { return wallet.tees(); }, 0},
        {"spins", Meaning::HELD, [](const msg::PlayerInfo& wallet) { return wallet.spins(); }, 0},
        {"bonus_stars", Meaning::BONUS_STARS, [](const msg::PlayerInfo& wallet) { return wallet.bonus_stars(); }, 0},
        {"unlock_bits", {0, 0xFFFFFFFF}, nullptr, 0},
        {"lives", Meaning::LIVES, [](const msg::PlayerInfo& wallet) { return wallet.lives(); }, 5},
        {"next_life", moment, nullptr, 0},
        {"tickets", Meaning::HELD, nullptr, 0},
        {"next_ticket", moment, nullptr, 0},
    };
    for (const Count& count : counts) {
        const std::string update = fmt::format("UPDATE wallets SET {} = ? WHERE player = ?", count.column);
        for (const ::Value& number : ends(count.range)) {
            SCOPED_TRACE(fmt::format("{} = {}", count.column, Json::write(number)));
            const int64_t before = damaged("wallets");
            store(update, number);
            const msg::PlayerInfo wallet = info();
            if (count.seen) {
                EXPECT_EQ(count.seen(wallet), number.asNumber());
            }
            EXPECT_EQ(damaged("wallets"), before);
        }
        for (const ::Value& number : pastEnds(count.range)) {
            SCOPED_TRACE(fmt::format("{} = {}", count.column, Json::write(number)));
            const int64_t before = damaged("wallets");
            store(update, number);
            const msg::PlayerInfo wallet = info();
            if (count.seen) {
                EXPECT_EQ(count.seen(wallet), count.fresh);
            }
            EXPECT_EQ(damaged("wallets"), before + 1);
            info();
            EXPECT_EQ(damaged("wallets"), before + 1) << "the wallet was left damaged";
        }
    }

    const std::string items = fmt::format("UPDATE inventory SET quantity = ? WHERE player = ? AND item = {}", ITEM);
    for (const ::Value& number : ends(Meaning::QUANTITY)) {
        give(ITEM, 1);
        store(items, number);
        EXPECT_EQ(itemCount(ITEM), number.asNumber());
    }
    for (const ::Value& number : pastEnds(Meaning::QUANTITY)) {
        SCOPED_TRACE("an item's quantity of " + Json::write(number));
        give(ITEM, 1);
        const int64_t before = damaged("inventory");
        store(items, number);
        EXPECT_EQ(itemCount(ITEM), 0);
        EXPECT_EQ(damaged("inventory"), before + 1);
        give(ITEM, 2);
        EXPECT_EQ(itemCount(ITEM), 2) << "the item was left damaged";
    }

    // Each kind of present by what its count means; a kind that the game does not have pays nothing however small.
    struct Present {
        int kind;
        Meaning::Range range;
    };
    for (const auto& [kind, range] : {Present{server::ITEM_TOKENS, Meaning::PRIZE},
                                      {server::ITEM_LIFE, Meaning::LIVES},
                                      {server::ITEM_STAR, Meaning::BONUS_STARS},
                                      {server::ITEM_TICKET, Meaning::HELD},
                                      {ITEM, Meaning::QUANTITY}}) {
        for (const ::Value& amount : {::Value(1), ::Value(range.highest), ::Value(fmt::format("{}", range.highest))}) {
            SCOPED_TRACE(fmt::format("a present of {} of {}", Json::write(amount), kind));
            const msg::ClaimPrize claim = present(kind, amount);
            EXPECT_THAT(listed(), Contains(claim.id()));
            const msg::ClaimPrizeReply claimed = ask<msg::ClaimPrizeReply>(claim);
            ASSERT_THAT(claimed.prize(), SizeIs(1));
            EXPECT_EQ(claimed.prize(0).quantity(), amount.asNumber());
        }
        for (const ::Value& amount : pastEnds(range)) {
            SCOPED_TRACE(fmt::format("a present of {} of {}", Json::write(amount), kind));
            const std::string before = holdings();
            const int64_t damages = damaged("notifications");
            const msg::ClaimPrize claim = present(kind, amount);
            EXPECT_THAT(ask<msg::ClaimPrizeReply>(claim).prize(), IsEmpty());
            EXPECT_EQ(holdings(), before);
            EXPECT_EQ(damaged("notifications"), damages + 1);
            EXPECT_THAT(listed(), Not(Contains(claim.id())));
        }
    }
    for (const ::Value& kind : {::Value(777), ::Value(99999999999.0), ::Value(-1), ::Value("tokens"), ::Value(1.5)}) {
        SCOPED_TRACE("a present of a kind " + Json::write(kind));
        const std::string before = holdings();
        const msg::ClaimPrize claim = present(kind, 1);
        EXPECT_THAT(listed(), Not(Contains(claim.id())));
        EXPECT_THAT(ask<msg::ClaimPrizeReply>(claim).prize(), IsEmpty());
        EXPECT_EQ(holdings(), before);
    }

    // A result of a hole of the map: its stars count towards the gates and its score is listed at the ends; past
    // them it counts for nothing.
    reach(3);
    const auto progressOfHole = [this](int hole) {
        const msg::GetGameDataReply data = gameData();
        for (const msg::HoleStats& stats : data.player_progress().holes_played()) {
            if (stats.hole_id() == hole) return fmt::format("{} points, {} stars", stats.score(), stats.stars());
        }
        return std::string("none");
    };
    struct Column {
        const char* name;
        Meaning::Range range;
    };
    for (const auto& [column, range] : {Column{"stars", Meaning::HOLE_STARS}, {"score", {0, Meaning::INT_MOST}}}) {
        const std::string update =
            fmt::format("UPDATE results SET {} = ? WHERE player = ? AND hole = 1 AND round = 0", column);
        for (const ::Value& number : ends(range)) {
            reach(3);
            store(update, number);
            EXPECT_THAT(progressOfHole(1), HasSubstr(fmt::format("{:.0f} {}", number.asNumber(),
                                                                 column == std::string("stars") ? "stars" : "points")));
        }
        for (const ::Value& number : pastEnds(range)) {
            SCOPED_TRACE(fmt::format("a result's {} of {}", column, Json::write(number)));
            reach(3);
            const int64_t before = damaged("results");
            store(update, number);
            EXPECT_EQ(progressOfHole(1), "none");
            EXPECT_EQ(damaged("results"), before + 1);
        }
    }

    // A record longer than any written is not served with the game data.
    const msg::ClaimPrize longest = present(1, 1);
    const std::string letter = Json::write(::Value::Object{{"header", std::string(4 << 20, 'a')}});
    store(fmt::format("UPDATE notifications SET data = ? WHERE player = ? AND id = {}", longest.id()), letter);
    EXPECT_THAT(listed(), Not(Contains(longest.id())));

    // A prize offered and kept, by what its kind means; one beyond pays nothing.
    int offer = 0;
    const auto offered = [&](msg::Prize::PrizeType type, int item, double quantity) {
        msg::ClaimPrizeReply award;
        award.set_reason(msg::ClaimPrize::ACHIEVEMENT);
        award.set_id(++offer + 1000);
        msg::Prize& prize = *award.add_prize();
        prize.set_type(type);
        prize.set_item_id(item);
        prize.set_quantity(static_cast<int>(quantity));
        service->transact([&](server::Call& call) { server::offerPrize(call, playerId(), award); });
        msg::ClaimPrize claim;
        claim.set_reason(award.reason());
        claim.set_id(award.id());
        return ask<msg::ClaimPrizeReply>(claim);
    };
    struct Offered {
        msg::Prize::PrizeType type;
        int item;
        Meaning::Range range;
    };
    for (const auto& [type, item, range] : {Offered{msg::Prize::COINS, server::ITEM_TOKENS, Meaning::PRIZE},
                                            {msg::Prize::LIVES, 0, Meaning::LIVES},
                                            {msg::Prize::STAR, server::ITEM_STAR, Meaning::BONUS_STARS},
                                            {msg::Prize::SPINS, 0, Meaning::HELD},
                                            {msg::Prize::ITEM, ITEM, Meaning::QUANTITY}}) {
        SCOPED_TRACE(fmt::format("a prize of kind {}", static_cast<int>(type)));
        EXPECT_THAT(offered(type, item, range.highest).prize(), SizeIs(1));
        for (const double quantity : {range.highest + 1, -1.0}) {
            const std::string before = holdings();
            EXPECT_THAT(offered(type, item, quantity).prize(), IsEmpty()) << quantity;
            EXPECT_EQ(holdings(), before);
        }
    }
    EXPECT_THAT(offered(msg::Prize::ITEM, 777, 1).prize(), IsEmpty()) << "an item that the game does not have";

    // A name of one and of 32 characters is served; one longer, as a damage may leave it, in no friend's list.
    const msg::RequestHeader ann = header;
    signIn(credentials("bob"));
    social("register", {{"id", "bob"}, {"secret", "bob-secret"}, {"name", "Bob"}});
    header = ann;
    social("register", {{"id", "ann"}, {"secret", "ann-secret"}, {"name", "Ann"}});
    const auto seenByBob = [this] {
        const ::Value page = social("friends", {{"id", "bob"}, {"secret", "bob-secret"}});
        for (const ::Value& user : page["friends"].items()) {
            if (user["zezeId"].asString() == "ann") return user["displayName"].asString();
        }
        return std::string("(not listed)");
    };
    const std::string rename = "UPDATE users SET name = ? WHERE id = (SELECT user FROM accounts WHERE id = ?)";
    for (const std::string& name : {std::string("A"), std::string(32, 'a'), std::string("\xc3\xa9") + "tienne"}) {
        store(rename, name);
        EXPECT_EQ(seenByBob(), name);
        EXPECT_EQ(social("users", {{"ids", ::Value::Array{"ann"}}})["users"].at(0)["displayName"].asString(), name);
    }
    for (const std::string& name : {std::string(33, 'a'), std::string(4 << 20, 'a'), std::string(300, '\x01')}) {
        SCOPED_TRACE(fmt::format("a name of {} bytes", name.size()));
        const int64_t before = damaged("users");
        store(rename, name);
        const std::string shown = seenByBob();
        EXPECT_LE(shown.size(), 64u);
        EXPECT_NE(shown, name);
        EXPECT_EQ(damaged("users"), before + 1);
        EXPECT_LE(social("users", {{"ids", ::Value::Array{"ann"}}})["users"].at(0)["displayName"].asString().size(),
                  64u);
    }
}

// Every setting of numbers, and every field of numbers of a hole, at each end of what it means is given to the game as
// it is and measures a hole's greatest score as a number of no sign; past either end, each is set aside with a
// warning, given to nobody, and the server measures and plays as with none.
TEST_F(ServerKept, EverySettingIsTakenByWhatItMeans) {
    const auto settingsAt = [](const std::function<::Value(Meaning::Range)>& valueOf) {
        ::Value settings = ::Value::Object();
        for (const std::string_view name : Meaning::settingsOfNumbers()) {
            settings.set(name, valueOf(*Meaning::ofSetting(name)));
        }
        for (const std::string_view field : Meaning::holeSettingsOfNumbers()) {
            settings.set(fmt::format("Holes.3.{}", field), valueOf(*Meaning::ofHoleSetting(field)));
        }
        return settings;
    };
    const ScratchFolder none;
    options.packagedFolder = none.packagedWithSettings("{}");
    const server::Registry plain(options);
    const int plainGreatest = server::HoleLimits(plain).greatestScore(1);

    struct Case {
        const char* name;
        std::function<::Value(Meaning::Range)> valueOf;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"lowest", [](Meaning::Range range) { return ::Value(range.lowest); }, true},
        {"highest", [](Meaning::Range range) { return ::Value(range.highest); }, true},
        {"below", [](Meaning::Range range) { return ::Value(range.lowest - 1); }, false},
        {"above", [](Meaning::Range range) { return ::Value(range.highest + 1); }, false},
        {"far below", [](Meaning::Range) { return ::Value(-1e300); }, false},
        {"no number", [](Meaning::Range) { return ::Value("many"); }, false},
        {"in a list", [](Meaning::Range range) { return ::Value(fmt::format("{},{}", range.lowest, -1e300)); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const ::Value settings = settingsAt(each.valueOf);
        const ScratchFolder folder;
        options.packagedFolder = folder.packagedWithSettings(Json::write(settings));
        const LogCapture log;
        restart();
        signIn(credentials("ann"));
        header = {};
        const ::Value given =
            Json::parse(ask<msg::GetGameSettingsReply>(msg::GetGameSettings()).game_settings()).value_or(::Value());
        const server::Registry registry(options);
        const server::HoleLimits limits(registry);
        if (each.taken) {
            for (const auto& [key, value] : settings.members()) EXPECT_EQ(given[key], value) << key;
            for (const int hole : {1, 3, 60}) EXPECT_GE(limits.greatestScore(hole), 0) << hole;
        } else {
            for (const auto& [key, value] : settings.members()) {
                EXPECT_FALSE(given.has(key)) << key;
                EXPECT_TRUE(log.contains("setting " + key + ",")) << key;
            }
            EXPECT_EQ(limits.greatestScore(1), plainGreatest);
            signIn(credentials("ann"));
            send(gameStart(1));
            EXPECT_EQ(errorOf(gameEnd(1, 3)), NO_ERROR_REPLY) << "a won game refused";
        }
    }
}

} // namespace
