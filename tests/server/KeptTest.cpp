// What the server stored, or was given in its settings, read by what it means: each number at either end of its range
// is taken, and one past it, or of another type, is set aside and never paid or wrapped.
#include <SQLiteCpp/Database.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <variant>

#include "base/Json.h"
#include "messages/Codec.h"
#include "messages/MessageIds.h"
#include "messages/SettingRanges.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "server/Kept.h"
#include "server/Player.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Accounts.h"
#include "server/features/Calendar.h"
#include "server/features/HoleLimits.h"
#include "server/features/Notifications.h"
#include "server/features/Prizes.h"
#include "support/LogCapture.h"

using namespace testing;

namespace {

constexpr int ITEM = 1005;
constexpr int ACHIEVEMENT = 1;
// The last hole that the player of the sweep of every kind has won.
constexpr int LAST_WON = 59;
constexpr double BEYOND_64_BITS = 0x1p63;
constexpr double YEAR_3000 = 32'503'680'000'000;

// Facts of a player's, by what each means: a count of days in a row, a day, a moment since 1970 up to 2090, the days
// shown as bits, an id that the game makes, and counts of what the server adds to or gives. A fact of any other name
// holds a moment.
constexpr double MOST_MOMENT = 3.8e12;
constexpr Meaning::Range MOMENT = {0, MOST_MOMENT};
const std::vector<std::pair<const char*, Meaning::Range>> FACTS = {
    {"daily.tally", {0, 23'892}},
    {"daily.shown", {0, 43'981}},
    {"daily.shownDays", {0, 0x1p62}},
    {"daily.shift", {0, 2'147'483'647}},
    {"daily.lastWin", {0, MOST_MOMENT}},
    {"videos.bonusDay", {0, 43'981}},
    {"wheel.lastClaim", {-0x1p63, 0x1p63 - 1024}},
    {"stickers.draws", {0, 0x1p53}},
    {"stickers.claims:1", {0, 9999}},
    {"stickers.reports:2", {0, 104}},
    {"tournament.entered", {0, 2'147'483'647}},
    {"tournament.prizeProgress", {-1, 1000}},
    {"tournament.prizeProgress:7", {-1, 1000}},
    {"tournament.unannounced", {0, 999}},
    {"tokens.held", {0, 9'999'999}},
    {"store.bundlesBought", {0, 2'147'483'647}},
    {"friends.lastPlayed", {0, MOST_MOMENT}},
    {"games.winClock", {0, MOST_MOMENT}},
    {"purchase:1:tokens", {0, MOST_MOMENT}},
};

class ServerKept : public ServerFixture {
protected:
    // The records set aside from `source`, or from every table.
    int64_t damaged(const char* source = nullptr) {
        int64_t count = 0;
        service->transact([&](server::Call& call) {
            count = call.db
                        .number("SELECT count(*) FROM damaged_records WHERE id > 0 AND coalesce(source = ?, 1)",
                                source ? std::optional<std::string>(source) : std::nullopt)
                        .value_or(0);
        });
        return count;
    }

    // A number as one of the database's types keeps it: INTEGER, REAL or TEXT.
    using Stored = std::variant<int64_t, double, std::string>;

    // A number or text of a case: a whole number that 64 bits hold as an INTEGER, another number as a REAL.
    static Stored storedOf(const ::Value& value) {
        if (value.isString()) return value.asString();
        const double number = value.asNumber();
        if (std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63) return static_cast<int64_t>(number);
        return number;
    }
    static double numberOf(const Stored& stored) {
        if (const auto* text = std::get_if<std::string>(&stored)) return std::strtod(text->c_str(), nullptr);
        if (const auto* whole = std::get_if<int64_t>(&stored)) return static_cast<double>(*whole);
        return std::get<double>(stored);
    }
    static std::string shown(const Stored& stored) {
        if (const auto* text = std::get_if<std::string>(&stored)) return fmt::format("TEXT '{}'", text->substr(0, 40));
        if (const auto* whole = std::get_if<int64_t>(&stored)) return fmt::format("INTEGER {}", *whole);
        return fmt::format("REAL {:.17g}", std::get<double>(stored));
    }

    void store(const std::string& update, const Stored& number) {
        service->transact([&](server::Call& call) {
            auto statement = call.db.query(update.c_str());
            std::visit([&](const auto& each) { statement.statement().bind(1, each); }, number);
            if (update.find("?2") != std::string::npos || update.find("?1") == std::string::npos) {
                statement.statement().bind(2, playerId());
            }
            statement.exec();
        });
    }
    void store(const std::string& update, const ::Value& value) { store(update, storedOf(value)); }
    void store(const std::string& update, const char* text) { store(update, Stored(std::string(text))); }
    void store(const std::string& update, const std::string& text) { store(update, Stored(text)); }

    // Each end of a range as each type keeps it, all of which are to be read as they are; but that a column of no
    // type keeps a text as a text, which is no number.
    static std::vector<Stored> ends(Meaning::Range range) {
        std::vector<Stored> at;
        for (const double end : {range.lowest, range.highest}) {
            const auto whole = static_cast<int64_t>(end);
            at.insert(at.end(), {whole, end, std::to_string(whole)});
        }
        return at;
    }
    // One past each end as each type keeps it, counted in that type: one past 2^53 is 2^53 + 1 as an INTEGER, and
    // the next double as a REAL; and numbers past every whole number of 64 bits, a fraction and a text of no number.
    // A moment may be in the year 3000.
    static std::vector<Stored> pastEnds(Meaning::Range range) {
        std::vector<Stored> past;
        const auto lowest = static_cast<int64_t>(range.lowest);
        const auto highest = static_cast<int64_t>(range.highest);
        if (lowest > std::numeric_limits<int64_t>::min())
            past.insert(past.end(), {lowest - 1, std::to_string(lowest - 1)});
        if (highest < std::numeric_limits<int64_t>::max()) {
            past.insert(past.end(), {highest + 1, std::to_string(highest + 1)});
        }
        const auto beyond = [](double end, double away) {
            const double next = end + away;
            return next == end ? std::nextafter(end, away * INFINITY) : next;
        };
        past.insert(past.end(), {beyond(range.lowest, -1), beyond(range.highest, 1)});
        for (const double far : {0x1p63, -0x1p64, YEAR_3000}) {
            if (!range.holds(far)) past.emplace_back(far);
        }
        past.emplace_back(std::numeric_limits<int64_t>::max());
        if (std::trunc(range.lowest + 0.5) != range.lowest + 0.5) past.emplace_back(range.lowest + 0.5);
        past.emplace_back("a lot");
        return past;
    }
    static std::vector<Stored> pastOf(const std::vector<::Value>& given) {
        std::vector<Stored> past;
        past.reserve(given.size());
        for (const ::Value& each : given) past.push_back(storedOf(each));
        return past;
    }

    // A stored record of another kind: how it is made sound, damaged to a number, and read by a request; what the
    // player is then shown of it is `none` once it has been set aside.
    struct Kind {
        std::string what;
        const char* source; // Of the records set aside; none for a kept reply, which is only told.
        Meaning::Range range;
        std::function<void()> make;
        std::function<void(const Stored&)> damage;
        std::function<std::string()> read;
        std::string none;
        std::vector<::Value> past = {};
        // What a request that meets the record runs, before it is refused or fails; none for a kept reply.
        std::function<void(server::Call&)> meet = {};
        // Of a record that holds an id, the ids that name what the game has, which are served as they are; `past`
        // holds those that name nothing.
        std::vector<::Value> named = {};
    };

    // What the server runs to answer the request, and the pushes that go out behind it.
    static std::function<void(server::Call&)> answering(const std::shared_ptr<const msg::Message>& request) {
        return [request](server::Call& call) {
            call.registry.handlerOf(*request)->answer(call, *request);
            call.waitingPushes();
        };
    }
    template <class Request>
    static std::function<void(server::Call&)> answering(const Request& request) {
        return answering(std::shared_ptr<const msg::Message>(std::make_shared<const Request>(request)));
    }

    std::function<void(const Stored&)> column(const std::string& update) {
        return [this, update](const Stored& number) { store(update, number); };
    }

    // At each end, as each type keeps it, the record is read as it is, nothing set aside; a text that a column of no
    // type keeps is set aside as one past the ends is. Past them, it is set aside once, read as none, and pays nothing.
    void sweep(const Kind& kind) {
        kind.make();
        for (const Stored& number : ends(kind.range)) {
            SCOPED_TRACE(fmt::format("{} = {}", kind.what, shown(number)));
            kind.make();
            const int64_t before = kind.source ? damaged(kind.source) : 0;
            kind.damage(number);
            const std::string read = kind.read();
            if (!kind.source) continue;
            if (std::holds_alternative<std::string>(number) && damaged(kind.source) == before + 1) {
                EXPECT_EQ(read, kind.none);
            } else {
                EXPECT_EQ(damaged(kind.source), before);
            }
        }
        for (const Stored& number : kind.past.empty() ? pastEnds(kind.range) : pastOf(kind.past)) {
            SCOPED_TRACE(fmt::format("{} = {}", kind.what, shown(number)));
            kind.make();
            const int64_t before = kind.source ? damaged(kind.source) : 0;
            const std::string held = holdings();
            kind.damage(number);
            EXPECT_EQ(kind.read(), kind.none);
            EXPECT_EQ(holdings(), held) << "it paid";
            if (kind.source) {
                EXPECT_EQ(damaged(kind.source), before + 1);
                kind.read();
                EXPECT_EQ(damaged(kind.source), before + 1) << "it was left damaged";
            }
        }
    }

    // A record of each kind damaged past what it means and met by a request that is then refused, or fails: it is set
    // aside all the same, and the next request neither shows it nor meets it again.
    void setAsideByAFailure(const Kind& kind) {
        for (const Stored& number : kind.past.empty() ? pastEnds(kind.range) : pastOf(kind.past)) {
            for (const bool refused : {true, false}) {
                SCOPED_TRACE(fmt::format("{} = {}, {}", kind.what, shown(number), refused ? "refused" : "failed"));
                kind.make();
                const int64_t before = damaged(kind.source);
                const int64_t all = damaged();
                kind.damage(number);
                try {
                    service->transact([&](server::Call& call) {
                        call.actAs(playerId());
                        kind.meet(call);
                        if (refused) throw server::Refusal(msg::ErrorReply::INVALID_DATA, "refused after it");
                        throw std::runtime_error("failed after it");
                    });
                } catch (const std::exception&) {
                }
                EXPECT_EQ(damaged(kind.source), before + 1) << "undone with the request";
                EXPECT_EQ(damaged(), all + 1) << "more than the record was set aside";
                EXPECT_EQ(kind.read(), kind.none);
                EXPECT_EQ(damaged(kind.source), before + 1) << "met again";
            }
        }
    }

    std::vector<Kind> otherKinds();
    std::vector<Kind> kindsOfIds();
    // The last present and push made for a kind.
    int notice = 0;
    int64_t waiting = 0;
    // The last video watched and spin claimed, by their ids.
    double view = 0;
    int64_t claim = 0;

    void sql(const std::string& statement) {
        service->transact([&](server::Call& call) { call.db.connection().exec(statement); });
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
    const Meaning::Range moment = MOMENT;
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
        for (const Stored& number : ends(count.range)) {
            SCOPED_TRACE(fmt::format("{} = {}", count.column, shown(number)));
            const int64_t before = damaged("wallets");
            store(update, number);
            const msg::PlayerInfo wallet = info();
            if (count.seen) {
                EXPECT_EQ(count.seen(wallet), numberOf(number));
            }
            EXPECT_EQ(damaged("wallets"), before);
        }
        for (const Stored& number : pastEnds(count.range)) {
            SCOPED_TRACE(fmt::format("{} = {}", count.column, shown(number)));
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
    for (const Stored& number : ends(Meaning::QUANTITY)) {
        SCOPED_TRACE("an item's quantity of " + shown(number));
        give(ITEM, 1);
        store(items, number);
        EXPECT_EQ(itemCount(ITEM), numberOf(number));
    }
    for (const Stored& number : pastEnds(Meaning::QUANTITY)) {
        SCOPED_TRACE("an item's quantity of " + shown(number));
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
        for (const Stored& past : pastEnds(range)) {
            const ::Value amount = std::holds_alternative<std::string>(past) ? ::Value(std::get<std::string>(past))
                                                                             : ::Value(numberOf(past));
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

    // A result of a hole of the map, the last won: its stars count towards the gates and the current hole, and its
    // score is listed, at the ends; past them it counts for nothing, also before the progress is read (a score past
    // its ends had counted in the current hole until then).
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
            fmt::format("UPDATE results SET {} = ? WHERE player = ? AND hole = 2 AND round = 0", column);
        const bool stars = column == std::string("stars");
        for (const Stored& number : ends(range)) {
            SCOPED_TRACE(fmt::format("a result's {} of {}", column, shown(number)));
            reach(3);
            store(update, number);
            EXPECT_EQ(info().current_hole(), stars && numberOf(number) == 0 ? 2 : 3);
            EXPECT_THAT(progressOfHole(2),
                        HasSubstr(fmt::format("{:.0f} {}", numberOf(number), stars ? "stars" : "points")));
        }
        for (const Stored& number : pastEnds(range)) {
            SCOPED_TRACE(fmt::format("a result's {} of {}", column, shown(number)));
            reach(3);
            const int64_t before = damaged("results");
            store(update, number);
            EXPECT_EQ(info().current_hole(), 2);
            EXPECT_EQ(progressOfHole(2), "none");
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
    const msg::RequestHeader bob = header;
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
    for (const std::string& name :
         {std::string(33, 'a'), std::string(4 << 20, 'a'), std::string(300, '\x01'), std::string("An\0n", 4),
          std::string("Ann\nBob"), std::string("Ann\xff"), std::string("Ann\xc3"), std::string("Ann\xc2\x85")}) {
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

    // A user's guest flag, as a damage may leave it, read as one: by the list of users, by a friend's progress and by
    // the friend lists alike, which give a guest none and take a number past 32 bits or a fraction for a guest's (2^32
    // had been listed as a named user, whose progress a friend was shown, though its own friend list was empty).
    store(rename, std::string("Ann"));
    const std::string reflag = "UPDATE users SET guest = ?1 WHERE id = (SELECT user FROM accounts WHERE id = ?2)";
    msg::GetFriendProgress annsProgress;
    annsProgress.add_friend_user_id()->set_user_id("ann");
    annsProgress.mutable_friend_user_id(0)->set_user_id_type(msg::UserID::ZEZEID);
    for (const Stored& flag : {Stored(int64_t{0}), Stored(int64_t{1}), Stored(int64_t{1} << 32), Stored(0.5),
                               Stored(std::string("a lot"))}) {
        SCOPED_TRACE("a guest flag of " + shown(flag));
        store(reflag, flag);
        const bool listed = !social("friends", {{"id", "ann"}, {"secret", "ann-secret"}})["friends"].items().empty();
        EXPECT_EQ(social("users", {{"ids", ::Value::Array{"ann"}}})["users"].at(0)["isGuest"].asBool(), !listed);
        header = bob;
        EXPECT_EQ(ask<msg::GetFriendProgressReply>(annsProgress).friend_progress_size(), listed ? 1 : 0);
        header = ann;
    }
    store(reflag, Stored(int64_t{0}));

    // A guest goes by the account's tag, which is made short: one that a damage has left long is set aside, and the
    // account's own is made again, in the player's record and in every list of users alike.
    store(rename, std::string());
    const std::string tag = ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info().wizzle_tag();
    ASSERT_FALSE(tag.empty());
    const std::string retag = "UPDATE accounts SET tag = ?1 WHERE id = ?2";
    for (const auto& [listed, stored] :
         {std::pair(false, std::string(4 << 20, 'z')), std::pair(true, std::string(4 << 20, 'z')),
          std::pair(false, std::string("Tag\0", 4)), std::pair(true, std::string("Tag\n")),
          std::pair(true, std::string("Tag\xfe"))}) {
        SCOPED_TRACE(listed ? "as listed" : "in the player's record");
        const int64_t before = damaged("accounts");
        store(retag, stored);
        const std::string shown =
            listed ? social("users", {{"ids", ::Value::Array{"ann"}}})["users"].at(0)["displayName"].asString()
                   : ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info().wizzle_tag();
        EXPECT_EQ(shown, tag);
        EXPECT_EQ(damaged("accounts"), before + 1);
        EXPECT_EQ(ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info().wizzle_tag(), tag);
    }

    // Every other kind that the server keeps, made sound, damaged and read again by the request that reads it.
    reach(60);
    for (const Kind& kind : otherKinds()) sweep(kind);
}

std::vector<ServerKept::Kind> ServerKept::otherKinds() {
    std::vector<Kind> kinds;
    const auto noMake = [] {};
    const std::string player = std::to_string(playerId());

    // The facts, each by what it means, as every feature reads them.
    for (const auto& [name, range] : FACTS) {
        kinds.push_back({fmt::format("the fact {}", name), "facts", range, noMake,
                         column(fmt::format("REPLACE INTO facts VALUES (?2, '{}', ?1)", name)),
                         [this, name] {
                             std::optional<int64_t> value;
                             service->transact(
                                 [&](server::Call& call) { value = call.player(playerId()).number(name); });
                             return value ? std::to_string(*value) : std::string("none");
                         },
                         "none"});
        kinds.back().meet = [name](server::Call& call) { call.player().number(name); };
    }

    // A buff started before 1970 or in the year 3000 is in force never.
    int buff = 0;
    service->transact([&](server::Call& call) { buff = call.registry.catalog.buffs.buff(0).id(); });
    const auto buffs = [this, buff] {
        const int running = info().active_buffs_size();
        give(buff, 1);
        msg::ActivateBuff request;
        request.set_buff_id(buff);
        const bool activated = ask<msg::ActivateBuffReply>(request).has_activated_buff();
        return fmt::format("{} buffs, {}", running, activated ? "one activated" : "none activated");
    };
    kinds.push_back(
        {"a buff's start", "buffs", MOMENT,
         [this, buff, player] { sql(fmt::format("REPLACE INTO buffs VALUES ({}, {}, {})", player, buff, now)); },
         column("UPDATE buffs SET start = ?1 WHERE player = ?2"), buffs, "0 buffs, one activated"});
    kinds.back().meet = answering(msg::GetPlayerInfo());

    // A life given to the player, accepted.
    const auto accept = [this] {
        int64_t id = 0;
        service->transact([&](server::Call& call) { id = call.db.number("SELECT max(id) FROM gifts").value_or(0); });
        msg::AcceptGift request;
        request.set_gift_id(static_cast<int>(id));
        return fmt::format("error {}, {} lives", errorOf(request), info().lives());
    };
    const auto accepting = [](server::Call& call) {
        msg::AcceptGift request;
        request.set_gift_id(static_cast<int>(call.db.number("SELECT max(id) FROM gifts").value_or(0)));
        answering(request)(call);
    };
    const auto sent = [this, player] {
        sql("DELETE FROM gifts WHERE receiver = " + player);
        sql(fmt::format(
            "INSERT INTO gifts (giver, receiver, state, requested, sent, changed) VALUES (1, {}, {}, 0, {}, {})",
            player, static_cast<int>(msg::Gift::SENT), now, now));
    };
    sent();
    sql("DELETE FROM gifts WHERE receiver = " + player);
    const std::string noGift = accept();
    for (const char* time : {"requested", "sent", "changed"}) {
        kinds.push_back({fmt::format("a gift's {}", time), "gifts", MOMENT, sent,
                         column(fmt::format("UPDATE gifts SET {} = ?1 WHERE receiver = ?2", time)), accept, noGift});
        kinds.back().meet = accepting;
    }
    kinds.push_back({"a gift's state",
                     "gifts",
                     {msg::Gift::REQUESTED, msg::Gift::FULL},
                     sent,
                     column("UPDATE gifts SET state = ?1 WHERE receiver = ?2"),
                     accept,
                     noGift});
    kinds.back().meet = accepting;

    // A life that Ann gave Bob, and one that Bob asked of her, as the waits for the next that her friend's progress
    // shows count them: one that a damage left beyond what it means holds back nothing.
    int64_t bobId = 0;
    service->transact(
        [&](server::Call& call) { bobId = call.db.number("SELECT id FROM accounts WHERE user = 'bob'").value_or(0); });
    msg::GetFriendProgress bobsProgress;
    bobsProgress.add_friend_user_id()->set_user_id("bob");
    bobsProgress.mutable_friend_user_id(0)->set_user_id_type(msg::UserID::ZEZEID);
    const auto waits = [this, bobsProgress] {
        const auto reply = ask<msg::GetFriendProgressReply>(bobsProgress);
        if (reply.friend_progress_size() != 1) return std::string("no friend");
        return fmt::format("{} to give, {} to ask", reply.friend_progress(0).time_to_next_gift(),
                           reply.friend_progress(0).time_to_next_request());
    };
    for (const auto& [moment, giver, receiver, state] :
         {std::tuple("sent", std::string("?2"), std::to_string(bobId), static_cast<int>(msg::Gift::SENT)),
          std::tuple("requested", std::to_string(bobId), std::string("?2"), static_cast<int>(msg::Gift::REQUESTED))}) {
        const auto between = fmt::format("giver = {} AND receiver = {}", giver, receiver);
        const std::string pair =
            fmt::format("(giver = {0} AND receiver = {1} OR giver = {1} AND receiver = {0})", player, bobId);
        kinds.push_back({fmt::format("a gift's {}, as the wait for the next counts it", moment), "gifts", MOMENT,
                         [this, pair, giver, receiver, state] {
                             sql("DELETE FROM gifts WHERE " + pair);
                             store(fmt::format("INSERT INTO gifts (giver, receiver, state, requested, sent, changed) "
                                               "VALUES ({0}, {1}, {2}, ?1, ?1, ?1)",
                                               giver, receiver, state),
                                   Stored(now));
                         },
                         column(fmt::format("UPDATE gifts SET {} = ?1 WHERE {}", moment, between)), waits,
                         "0 to give, 0 to ask"});
        kinds.back().meet = answering(bobsProgress);
    }

    // A sticker held.
    const int set = ask<msg::GetCollectionsReply>(msg::GetCollections()).collections(0).id();
    const auto sticker = [this, set] {
        const auto album = ask<msg::GetCollectionsReply>(msg::GetCollections());
        for (const msg::CollectionSet& each : album.collections()) {
            if (each.id() == set) return fmt::format("{} stickers", each.items(0).quantity());
        }
        return std::string("no set");
    };
    kinds.push_back(
        {"a sticker's quantity", "stickers", Meaning::QUANTITY,
         [this, set, player] { sql(fmt::format("REPLACE INTO stickers VALUES ({}, {}, 1, 1)", player, set)); },
         column("UPDATE stickers SET quantity = ?1 WHERE player = ?2"), sticker, "0 stickers"});
    kinds.back().meet = answering(msg::GetCollections());

    // An achievement's progress, as if it had none.
    const auto achievement = [this] {
        const auto list = ask<msg::GetAchievementsReply>(msg::GetAchievements());
        for (const msg::Achievement& each : list.achievements()) {
            if (each.id() == ACHIEVEMENT) {
                return fmt::format("{} progress, completed {}, claimed {}", each.progress(), each.time_completed(),
                                   each.has_claimed_reward());
            }
        }
        return std::string("not listed");
    };
    const auto begun = [this, player] {
        sql(fmt::format("REPLACE INTO achievements VALUES ({}, {}, 1, 0, 0)", player, ACHIEVEMENT));
    };
    sql(fmt::format("DELETE FROM achievements WHERE player = {}", player));
    const std::string noProgress = achievement();
    for (const auto& [name, range] : {std::pair("progress", Meaning::Range{0, Meaning::INT_MOST}),
                                      std::pair("completed", MOMENT), std::pair("claimed", Meaning::Range{0, 1})}) {
        kinds.push_back(
            {fmt::format("an achievement's {}", name), "achievements", range, begun,
             column(fmt::format("UPDATE achievements SET {} = ?1 WHERE player = ?2 AND id = {}", name, ACHIEVEMENT)),
             achievement, noProgress});
        kinds.back().meet = answering(msg::GetAchievements());
    }

    // A game begun, then ended: one whose start is damaged is as one whose start never arrived.
    const auto started = [this, player] {
        sql(fmt::format("UPDATE wallets SET lives = 5 WHERE player = {}", player));
        now += 60'000;
        send(gameStart(1));
    };
    const auto ended = [this] { return fmt::format("error {}", errorOf(gameEnd(1, 0))); };
    const std::string noStart = fmt::format("error {}", static_cast<int>(msg::ErrorReply::INVALID_DATA));
    for (const auto& [name, range] : {std::pair("refused", Meaning::Range{0, 1}),
                                      std::pair("lives_left", Meaning::LIVES), std::pair("ended", MOMENT)}) {
        kinds.push_back({fmt::format("a game's {}", name), "games", range, started,
                         column(fmt::format("UPDATE games SET {} = ?1 WHERE id = (SELECT max(id) FROM games "
                                            "WHERE player = ?2)",
                                            name)),
                         ended, noStart});
        kinds.back().meet = answering(gameEnd(1, 0));
    }

    // The kept answers of a video watched and of a spin, each of a prize beyond what it means, answered again as one
    // that paid nothing.
    const std::vector<::Value> prizes = {-1, Meaning::PRIZE.highest + 1, Meaning::INT_MOST};
    const auto watch = [this](double time) {
        msg::GetVideoReward request;
        request.set_placement("hubTokens");
        request.set_transaction_time(time);
        return ask<msg::GetVideoRewardReply>(request);
    };
    kinds.push_back({"a video's kept prize",
                     nullptr,
                     {1, Meaning::PRIZE.highest},
                     [this, watch] {
                         now += 86'400'000;
                         watch(++view);
                     },
                     [this](const Stored& quantity) {
                         service->transact([&](server::Call& call) {
                             const std::optional<std::string> kept =
                                 call.db.text("SELECT reply FROM video_views WHERE player = ? AND claim = ?",
                                              playerId(), fmt::format("{}", view));
                             ASSERT_TRUE(kept) << "the view was not paid";
                             msg::GetVideoRewardReply reply;
                             reply.ParseFromString(*kept);
                             reply.mutable_prize()->set_quantity(static_cast<int>(numberOf(quantity)));
                             call.db.run("UPDATE video_views SET reply = ? WHERE player = ? AND claim = ?",
                                         server::Blob{reply.SerializeAsString()}, playerId(), fmt::format("{}", view));
                         });
                     },
                     [this, watch] { return fmt::format("prize {}", watch(view).prize().quantity()); },
                     "prize 0",
                     prizes});
    const auto spin = [this](int64_t id) {
        msg::ClaimSpin request;
        request.set_claim_id(id);
        return ask<msg::ClaimSpinReply>(request);
    };
    kinds.push_back({"a spin's kept prize",
                     nullptr,
                     {1, Meaning::PRIZE.highest},
                     [this, spin] {
                         service->transact([&](server::Call& call) { call.player(playerId()).spins = 1; });
                         spin(++claim);
                     },
                     [this](const Stored& quantity) {
                         service->transact([&](server::Call& call) {
                             server::Player& held = call.player(playerId());
                             msg::ClaimSpinReply reply;
                             reply.ParseFromString(held.text("wheel.last").value_or(""));
                             reply.mutable_spin()->mutable_spin_total()->set_quantity(
                                 static_cast<int>(numberOf(quantity)));
                             held.setText("wheel.last", reply.SerializeAsString());
                         });
                     },
                     [this, spin] {
                         const msg::ClaimSpinReply reply = spin(claim);
                         return reply.has_spin() ? fmt::format("spin of {}", reply.spin().spin_total().quantity())
                                                 : std::string("no spin");
                     },
                     "no spin",
                     prizes});

    // A win of the tournament on now, and the standing that it makes: one beyond what it means leaves the board, and
    // its win is set aside where that is what took it there.
    const int event = server::Calendar::eventAt(now);
    const auto won = [this, player, event] {
        sql(fmt::format("DELETE FROM tournament_wins WHERE event = {} AND player = {}", event, player));
        sql(fmt::format("INSERT INTO tournament_wins VALUES (9000000, {}, {}, 1000, 3, 1)", player, event));
    };
    const auto standing = [this, event] {
        msg::GetTournamentScores request;
        request.set_tournament_id(server::Calendar::tournamentOf(event));
        const auto board = ask<msg::GetTournamentScoresReply>(request);
        return fmt::format("rank {}, {} points, {} medals", board.player_rank(), board.player_score(),
                           board.player_stars());
    };
    const std::string unranked = "rank 0, 0 points, 0 medals";
    msg::GetTournamentScores scores;
    scores.set_tournament_id(server::Calendar::tournamentOf(event));
    won();
    EXPECT_THAT(standing(), HasSubstr(", 1000 points, 3 medals"));
    for (const auto& [name, range] : {std::pair("holes", Meaning::Range{1, Meaning::INT_MOST}),
                                      std::pair("medals", Meaning::Range{0, Meaning::INT_MOST}),
                                      std::pair("score", Meaning::Range{0, Meaning::INT_MOST}),
                                      std::pair("last_game", Meaning::Range{1, 9.2e18})}) {
        kinds.push_back(
            {fmt::format("a tournament standing's {}", name), "event_standings", range, won,
             column(fmt::format("UPDATE event_standings SET {} = ?1 WHERE event = {} AND player = ?2", name, event)),
             standing, unranked});
        kinds.back().meet = answering(scores);
    }
    // A win's own numbers reach a board through the standing that the database sums of them, which stops at the
    // largest int and reads a text as nothing: past what they mean, they are set aside all the same.
    // A win whose mark of its submission is a text, which the database counts as one not submitted, is met by the
    // board all the same.
    for (const auto& [name, range] :
         {std::pair("score", Meaning::Range{0, Meaning::INT_MOST}), std::pair("medals", Meaning::Range{0, 1000}),
          std::pair("submitted", Meaning::Range{0, 1})}) {
        kinds.push_back(
            {fmt::format("a tournament win's {}", name), "tournament_wins", range, won,
             column(fmt::format("UPDATE tournament_wins SET {} = ?1 WHERE event = {} AND player = ?2", name, event)),
             standing, unranked});
        kinds.back().meet = answering(scores);
    }

    // The points of the season that the win counts towards, as its board lists them and as the player's own place
    // shows them: points of 2^31 or more had wrapped. Set aside, they are counted again of the standing.
    msg::GetSeasonScores season;
    season.set_id(server::Calendar::seasonOf(event));
    const auto seasonPoints = [this, season] {
        const auto board = ask<msg::GetSeasonScoresReply>(season);
        std::vector<std::string> listed;
        for (const msg::SeasonRankScoreData& tier : board.rank_scores()) {
            for (const msg::SeasonScore& row : tier.top_scores()) {
                if (row.accountid() == playerId()) listed.push_back(fmt::format("{} at {}", row.score(), row.place()));
            }
        }
        return fmt::format("own {} at {}; listed {}", board.player_score().score(), board.player_score().place(),
                           fmt::join(listed, ", "));
    };
    // A thousand holes won, ahead of every gopher, while the event is on, which the kinds above move on from: its
    // prize bracket would add to the points.
    const auto wonNow = [this, won, player, event, at = now] {
        now = at;
        won();
        sql(fmt::format("UPDATE event_standings SET holes = 1000 WHERE event = {0} AND player = {1}; "
                        "UPDATE season_points SET holes = 1000, points = 10000 WHERE player = {1}",
                        event, player));
    };
    wonNow();
    const std::string counted = seasonPoints();
    EXPECT_EQ(counted, "own 10000 at 1; listed 10000 at 1") << "a thousand holes of ten points";
    kinds.push_back(
        {"a season's points",
         "season_points",
         {0, Meaning::INT_MOST},
         wonNow,
         column(fmt::format("UPDATE season_points SET points = ?1 WHERE season = {} AND player = ?2", season.id())),
         seasonPoints,
         counted});
    kinds.back().meet = answering(season);

    // The count of the event's field, of which the board's places and brackets are reckoned; set aside, it is counted
    // again of the standings.
    const auto field = [this, scores] {
        const auto board = ask<msg::GetTournamentScoresReply>(scores);
        return fmt::format("rank {} of {}", board.player_rank(), board.num_scores());
    };
    wonNow();
    kinds.push_back({"an event's field", "event_fields", Meaning::PLACE, wonNow,
                     column(fmt::format("UPDATE event_fields SET entrants = ?1 WHERE event = {} AND ?2 > 0", event)),
                     field, field()});
    kinds.back().meet = answering(scores);

    // The prize brackets of the season before, whose events are all over, as its board lists the gophers' points: one
    // beyond what a season's points mean is set aside, and its event closed again (2^32 + 20 had been added as 20, and
    // -1 taken off).
    msg::GetSeasonScores lastSeason;
    lastSeason.set_id(season.id() - 1);
    const int firstOfLast = server::Calendar::firstEventOf(lastSeason.id());
    const int lastOfLast = server::Calendar::firstEventOf(season.id()) - 1;
    const auto gophersListed = [this, lastSeason] {
        const auto board = ask<msg::GetSeasonScoresReply>(lastSeason);
        std::vector<std::string> listed;
        for (const msg::SeasonRankScoreData& tier : board.rank_scores()) {
            for (const msg::SeasonScore& row : tier.top_scores()) {
                if (row.accountid() < 0) listed.push_back(fmt::format("{} {}", row.name(), row.score()));
            }
        }
        return fmt::format("{}", fmt::join(listed, ", "));
    };
    const auto closedAgain = [this, gophersListed, firstOfLast, lastOfLast] {
        sql(fmt::format("DELETE FROM event_brackets WHERE event BETWEEN {0} AND {1}; "
                        "DELETE FROM closed_events WHERE event BETWEEN {0} AND {1}",
                        firstOfLast, lastOfLast));
        gophersListed();
    };
    closedAgain();
    kinds.push_back({"a prize bracket's points",
                     "event_brackets",
                     {0, Meaning::INT_MOST},
                     closedAgain,
                     column(fmt::format("UPDATE event_brackets SET points = ?1 WHERE (event, entrant) = (SELECT event, "
                                        "entrant FROM event_brackets WHERE event BETWEEN {} AND {} AND entrant < 0 "
                                        "ORDER BY points DESC, event, entrant LIMIT 1)",
                                        firstOfLast, lastOfLast)),
                     gophersListed,
                     gophersListed()});
    kinds.back().meet = answering(lastSeason);

    // A result's round, the day or the event that it was played in, of the last hole won: one past what those count is
    // no result of the hole's and counts in no current hole (-1 and 2^31 had been listed as the hole's result).
    const auto lastWon = [this] {
        const int current = info().current_hole();
        const msg::GetGameDataReply data = gameData();
        for (const msg::HoleStats& stats : data.player_progress().holes_played()) {
            if (stats.hole_id() == LAST_WON) return fmt::format("{} points; current hole {}", stats.score(), current);
        }
        return fmt::format("none; current hole {}", current);
    };
    const auto unplayed = [this, player] {
        sql(fmt::format("DELETE FROM results WHERE hole = {} AND player = {}", LAST_WON, player));
    };
    kinds.push_back({"a result's round",
                     "results",
                     {0, Meaning::INT_MOST},
                     unplayed,
                     column(fmt::format("INSERT OR REPLACE INTO results VALUES (?2, {}, ?1, 7777, 3)", LAST_WON)),
                     lastWon,
                     fmt::format("none; current hole {}", LAST_WON)});
    kinds.back().meet = answering(msg::GetGameData());

    return kinds;
}

// A result damaged in its round and its score, beside the sound result of its hole: it is set aside by its row alone,
// and the sound one is listed as it was (a round of 2^32, or one of no whole number, had been read as 0, and the sound
// result removed by it, the damaged one left to be met again).
TEST_F(ServerKept, AResultSetAsideTakesNoOtherResultOfItsHole) {
    reach(3);
    const auto second = [this] {
        const msg::GetGameDataReply data = gameData();
        for (const msg::HoleStats& stats : data.player_progress().holes_played()) {
            if (stats.hole_id() == 2) return fmt::format("{} points, {} stars", stats.score(), stats.stars());
        }
        return std::string("none");
    };
    for (const Stored& round : {Stored(int64_t{1} << 32), Stored(0.5), Stored(std::string("a lot"))}) {
        SCOPED_TRACE(shown(round));
        const int64_t before = damaged("results");
        store("INSERT INTO results VALUES (?2, 2, ?1, -1, 3)", round);
        second();
        EXPECT_EQ(damaged("results"), before + 1);
        EXPECT_EQ(second(), "1000 points, 3 stars");
        EXPECT_EQ(damaged("results"), before + 1) << "it was left damaged";
    }
}

// Every id that a stored record holds, of a player, an item kind, an event, a hole or a gift's parties: one that names
// what the game has is served as it is; one that names nothing (an account that is not there, a kind that the game
// does not have, none or a text) is set aside, told, and neither listed, summed nor paid, and the others stand as if
// it had never been.
TEST_F(ServerKept, EveryIdThatAStoredRecordHoldsNamesWhatTheGameHas) {
    for (const Kind& kind : kindsOfIds()) {
        for (const ::Value& id : kind.named) {
            SCOPED_TRACE(fmt::format("{} = {}", kind.what, Json::write(id)));
            kind.make();
            const int64_t before = damaged(kind.source);
            kind.damage(storedOf(id));
            EXPECT_NE(kind.read(), kind.none) << "not served";
            EXPECT_EQ(damaged(kind.source), before);
        }
        for (const ::Value& id : kind.past) {
            SCOPED_TRACE(fmt::format("{} = {}", kind.what, Json::write(id)));
            kind.make();
            const int64_t before = damaged(kind.source);
            const std::string held = holdings();
            kind.damage(storedOf(id));
            EXPECT_EQ(kind.read(), kind.none);
            EXPECT_EQ(holdings(), held) << "it paid";
            EXPECT_EQ(damaged(kind.source), before + 1);
            kind.read();
            EXPECT_EQ(damaged(kind.source), before + 1) << "it was left damaged";
        }
        setAsideByAFailure(kind);
    }
}

std::vector<ServerKept::Kind> ServerKept::kindsOfIds() {
    const msg::RequestHeader ann = header;
    signIn(credentials("bob"));
    social("register", {{"id", "bob"}, {"secret", "bob-secret"}, {"name", "Bob"}});
    const msg::RequestHeader bob = header;
    signIn(credentials("cat", true));
    const int guest = playerId();
    header = ann;
    social("register", {{"id", "ann"}, {"secret", "ann-secret"}, {"name", "Ann"}});
    const std::string player = std::to_string(playerId());
    const int bobId = static_cast<int>(bob.sessionId);
    reach(60);
    sql("UPDATE wallets SET lives = 4 WHERE player = " + player);
    // Ids that name nothing, whatever the record: no account has them, or they are no whole number.
    const std::vector<::Value> nothing = {99'999'999, 0, -1, "a lot"};
    const auto asBob = [this, bob](const std::function<std::string()>& read) {
        return [this, bob, read] {
            const msg::RequestHeader own = header;
            header = bob;
            std::string seen = read();
            header = own;
            return seen;
        };
    };
    std::vector<Kind> kinds;

    // An entry on a hole's board, ahead of every other, as Bob sees the board: listed, and his rank behind it.
    msg::GetHighScores holeBoard;
    holeBoard.set_hole_id(1);
    const auto holeBoardSeen = asBob([this, holeBoard] {
        const auto reply = ask<msg::GetHighScoresReply>(holeBoard);
        std::vector<std::string> entries;
        entries.reserve(static_cast<size_t>(reply.scores_size()));
        for (int index = 0; index < reply.scores_size(); ++index) {
            entries.push_back(fmt::format("{} {}", reply.users(index).user_id(), reply.scores(index)));
        }
        return fmt::format("{}; rank {}", fmt::join(entries, ", "), reply.player_rank());
    });
    // Ann's own entry, made again of her result.
    const auto clearBoard = [this, player] {
        sql("DELETE FROM high_scores WHERE hole = 1 AND score = 99999");
        sql("UPDATE results SET score = score WHERE hole = 1 AND player = " + player);
    };
    header = bob;
    reach(3);
    header = ann;
    clearBoard();
    kinds.push_back({"a board entry's player",
                     "high_scores",
                     {},
                     clearBoard,
                     column("INSERT OR REPLACE INTO high_scores VALUES (?1, 1, 0, 99999)"),
                     holeBoardSeen,
                     holeBoardSeen(),
                     nothing,
                     [bobId, holeBoard](server::Call& call) {
                         call.actAs(bobId);
                         answering(holeBoard)(call);
                     },
                     {playerId()}});
    kinds.back().past.emplace_back(guest);
    // One below the top, ahead of Bob: not listed, but counted in his rank.
    kinds.push_back(kinds.back());
    kinds.back().what = "a board entry's player, below the top";
    kinds.back().damage = column("INSERT OR REPLACE INTO high_scores VALUES (?1, 1, 0, 5000)");
    // Ann, ahead of Bob already, moves nothing there.
    kinds.back().named.clear();
    const auto clearBelow = [this, clearBoard] {
        clearBoard();
        sql("DELETE FROM high_scores WHERE hole = 1 AND score = 5000");
    };
    kinds.back().make = clearBelow;

    // An entry whose player lies past the ids of players, of an account at that id as a damage may leave it too, so
    // that it names an account: one of a score that a damage left beyond what it means, which is not listed. Read in
    // 32 bits, its player is Ann, or Bob. From 2^33, apart from the ids that an account's own is moved to below.
    const auto beyondIds = std::vector<::Value>{0x1p33 + playerId(), 0x1p33 + bobId};
    const auto ofAnAccountAt = [this](const std::string& insert) {
        return [this, insert](const Stored& id) {
            sql(fmt::format("INSERT INTO users (id, secret_hash, guest, name) VALUES ('beyond', 'x', 0, 'Beyond');"
                            "INSERT INTO accounts (id, user, created) VALUES ({}, 'beyond', 0)",
                            std::get<int64_t>(id)));
            store(insert, id);
        };
    };
    const auto noAccountBeyond = [this] {
        sql("DELETE FROM accounts WHERE user = 'beyond'; DELETE FROM users WHERE id = 'beyond'");
    };
    kinds.push_back(kinds.front());
    kinds.back().what = "a damaged board entry's player, past the ids of players";
    kinds.back().damage = ofAnAccountAt("INSERT OR REPLACE INTO high_scores VALUES (?1, 1, 0, 'a lot')");
    kinds.back().make = [this, clearBoard, noAccountBeyond] {
        clearBoard();
        noAccountBeyond();
        sql("DELETE FROM high_scores WHERE player > 2147483647");
    };
    kinds.back().past = beyondIds;
    kinds.back().named.clear();
    // And one of a sound score ahead of Bob, below the top: not listed, but counted in his rank.
    kinds.push_back(kinds.back());
    kinds.back().what = "a board entry's player past the ids of players, below the top";
    kinds.back().damage = ofAnAccountAt("INSERT OR REPLACE INTO high_scores VALUES (?1, 1, 0, 5000)");
    kinds.back().make = [this, clearBelow, noAccountBeyond] {
        clearBelow();
        noAccountBeyond();
        sql("DELETE FROM high_scores WHERE player > 2147483647");
    };

    // A tournament's win, and the standing that the database sums of it, ahead of every other, as Ann sees the board.
    const int event = server::Calendar::eventAt(now);
    // Forty-five players far ahead, of a hundred holes each, so that rows just ahead of Ann stand below every top
    // that the boards list.
    sql(fmt::format(R"(WITH RECURSIVE ahead(id) AS (SELECT 1000 UNION ALL SELECT id + 1 FROM ahead WHERE id < 1044)
                       INSERT INTO accounts (id, user, created) SELECT id, 'ahead' || id, 0 FROM ahead;
                       INSERT INTO event_standings SELECT {0}, id, 100, 50, 900000, 1 FROM accounts WHERE id >= 1000;
                       INSERT OR REPLACE INTO event_fields
                           SELECT {0}, count(*) FROM event_standings WHERE event = {0})",
                    event));
    msg::GetTournamentScores eventBoard;
    eventBoard.set_tournament_id(server::Calendar::tournamentOf(event));
    const auto eventBoardSeen = [this, eventBoard] {
        const auto reply = ask<msg::GetTournamentScoresReply>(eventBoard);
        std::vector<std::string> entries;
        for (const msg::TournamentScore& each : reply.scores()) {
            entries.push_back(fmt::format("{} {}", each.user_id(), each.score()));
        }
        return fmt::format("{}; rank {} of {}", fmt::join(entries, ", "), reply.player_rank(), reply.num_scores());
    };
    const auto clearWins = [this, event, player] {
        sql(fmt::format("DELETE FROM tournament_wins WHERE event = {} AND game >= 9000000", event));
        sql(fmt::format("DELETE FROM event_standings WHERE event = {} AND score = 99999999", event));
        sql(fmt::format("INSERT INTO tournament_wins VALUES (9000000, {}, {}, 1000, 3, 1)", player, event));
    };
    clearWins();
    kinds.push_back(
        {"a tournament win's player",
         "tournament_wins",
         {},
         clearWins,
         column(fmt::format("INSERT INTO tournament_wins VALUES (9000001, ?1, {}, 99999999, 999, 1)", event)),
         eventBoardSeen,
         eventBoardSeen(),
         nothing,
         answering(eventBoard),
         {bobId}});
    kinds.push_back({"a tournament standing's player",
                     "event_standings",
                     {},
                     clearWins,
                     column(fmt::format("INSERT INTO event_standings VALUES ({}, ?1, 1, 999, 99999999, 1)", event)),
                     eventBoardSeen,
                     eventBoardSeen(),
                     nothing,
                     answering(eventBoard),
                     {bobId}});

    // The same a little ahead of Ann, below the board's top and more than its neighbours' reach: not listed, but
    // counted in her rank until a board came to list it. So is a win, which also counts in the field.
    for (const auto& [what, table, insert] :
         {std::tuple("a tournament win's player, below the top", "tournament_wins",
                     "INSERT INTO tournament_wins VALUES (9000001, ?1, {}, 2000, 4, 1)"),
          std::tuple("a tournament standing's player, below the top", "event_standings",
                     "INSERT INTO event_standings VALUES ({}, ?1, 1, 4, 2000, 1)")}) {
        kinds.push_back({what,
                         table,
                         {},
                         clearWins,
                         column(fmt::format(fmt::runtime(insert), event)),
                         eventBoardSeen,
                         eventBoardSeen(),
                         nothing,
                         answering(eventBoard)});
    }

    // A win whose player lies past the ids of players, of an account at that id: one that no standing sums, its
    // submission beyond what it means; and one a little ahead of Ann, which counted in her rank.
    for (const auto& [what, insert] :
         {std::pair("a damaged tournament win's player, past the ids of players",
                    "INSERT INTO tournament_wins VALUES (9000001, ?1, {}, 2000, 4, 'a lot')"),
          std::pair("a tournament win's player past the ids of players, below the top",
                    "INSERT INTO tournament_wins VALUES (9000001, ?1, {}, 2000, 4, 1)")}) {
        kinds.push_back({what,
                         "tournament_wins",
                         {},
                         [clearWins, noAccountBeyond] {
                             clearWins();
                             noAccountBeyond();
                         },
                         ofAnAccountAt(fmt::format(fmt::runtime(insert), event)),
                         eventBoardSeen,
                         eventBoardSeen(),
                         beyondIds,
                         answering(eventBoard)});
    }

    // A win of an event that the calendar has not, as the prizes of the seasons that it would end read it.
    const auto clearEvents = [this, player] {
        sql("DELETE FROM tournament_wins WHERE game = 9000002");
        sql("DELETE FROM facts WHERE name LIKE 'season:%' AND player = " + player);
        sql("DELETE FROM prizes WHERE player = " + player);
    };
    const auto prizesOffered = [this] { return fmt::format("{} prizes", gameData().unclaimed_prizes_size()); };
    clearEvents();
    kinds.push_back({"a tournament win's event",
                     "tournament_wins",
                     {},
                     clearEvents,
                     column("INSERT INTO tournament_wins VALUES (9000002, ?2, ?1, 1000, 3, 1)"),
                     prizesOffered,
                     prizesOffered(),
                     {-1, -15, 1e12},
                     answering(msg::GetGameData())});

    // A prize bracket of the season before, whose events are all over, as its board lists the gophers' points: one of
    // no event's id is set aside alone, and the other brackets of its season stand (a fraction within the season's
    // events had reopened the event below it, every time its board was read, and been left; one past the events, or
    // a text, was never found; either was counted in a player's season by its points).
    msg::GetSeasonScores lastSeason;
    lastSeason.set_id(server::Calendar::seasonOf(event) - 1);
    const int firstOfLast = server::Calendar::firstEventOf(lastSeason.id());
    const int lastOfLast = server::Calendar::firstEventOf(lastSeason.id() + 1) - 1;
    const auto gophersListed = [this, lastSeason] {
        const auto board = ask<msg::GetSeasonScoresReply>(lastSeason);
        std::vector<std::string> listed;
        for (const msg::SeasonRankScoreData& tier : board.rank_scores()) {
            for (const msg::SeasonScore& row : tier.top_scores()) {
                if (row.accountid() < 0) listed.push_back(fmt::format("{} {}", row.name(), row.score()));
            }
        }
        return fmt::format("{}", fmt::join(listed, ", "));
    };
    const auto closedAgain = [this, gophersListed, firstOfLast, lastOfLast] {
        sql(fmt::format("DELETE FROM event_brackets WHERE event BETWEEN {0} AND {1} OR typeof(event) <> 'integer' OR "
                        "event = 1000000000000; "
                        "DELETE FROM closed_events WHERE event BETWEEN {0} AND {1}",
                        firstOfLast, lastOfLast));
        gophersListed();
    };
    const std::string topBracket =
        fmt::format("(event, entrant) = (SELECT event, entrant FROM event_brackets WHERE event BETWEEN {} AND {} AND "
                    "entrant < 0 ORDER BY points DESC, event, entrant LIMIT 1)",
                    firstOfLast, lastOfLast);
    closedAgain();
    sql("DELETE FROM event_brackets WHERE " + topBracket);
    const std::string withoutTop = gophersListed();
    closedAgain();
    EXPECT_NE(withoutTop, gophersListed()) << "the top bracket counts for nothing";
    kinds.push_back({"a prize bracket's event",
                     "event_brackets",
                     {},
                     closedAgain,
                     column("UPDATE event_brackets SET event = ?1 WHERE " + topBracket),
                     gophersListed,
                     withoutTop,
                     {firstOfLast + 0.5, "a lot", 1e12},
                     answering(lastSeason)});

    // A standing of Ann's whose event is no event's id, as the board of the season before lists its players: set
    // aside alone, and counted in no season (one past the events, or a text, was never found, nor a fraction within
    // the season's events, which its recount counted).
    const auto playersListed = [this, lastSeason] {
        const auto board = ask<msg::GetSeasonScoresReply>(lastSeason);
        std::vector<std::string> listed;
        for (const msg::SeasonRankScoreData& tier : board.rank_scores()) {
            for (const msg::SeasonScore& row : tier.top_scores()) {
                if (row.accountid() > 0) listed.push_back(fmt::format("{} {}", row.accountid(), row.score()));
            }
        }
        return fmt::format("{}", fmt::join(listed, ", "));
    };
    const auto noStandingAside = [this, playersListed] {
        sql("DELETE FROM event_standings WHERE typeof(event) <> 'integer' OR event = 1000000000000");
        playersListed();
    };
    noStandingAside();
    kinds.push_back({"an event standing's event",
                     "event_standings",
                     {},
                     noStandingAside,
                     column(fmt::format("INSERT INTO event_standings VALUES (?1, {}, 3, 0, 300, 1)", player)),
                     playersListed,
                     playersListed(),
                     {firstOfLast + 0.5, "a lot", 1e12},
                     answering(lastSeason)});

    // A season's row, ahead of every other, as Ann sees its board: its top and her place.
    msg::GetSeasonScores seasonBoard;
    seasonBoard.set_id(server::Calendar::seasonOf(event));
    const auto seasonBoardSeen = [this, seasonBoard] {
        const auto reply = ask<msg::GetSeasonScoresReply>(seasonBoard);
        std::vector<std::string> entries;
        for (const msg::SeasonScore& each : reply.rank_scores(0).top_scores()) {
            entries.push_back(fmt::format("{} {} {}", each.place(), each.name(), each.score()));
        }
        return fmt::format("{}; place {}", fmt::join(entries, ", "), reply.player_score().place());
    };
    const int season = server::Calendar::seasonOf(event);
    const auto clearSeason = [this, season] {
        sql(fmt::format("DELETE FROM season_points WHERE season = {} AND points = 99999999", season));
    };
    clearSeason();
    kinds.push_back(
        {"a season row's player",
         "season_points",
         {},
         clearSeason,
         column(fmt::format("INSERT OR REPLACE INTO season_points VALUES ({}, ?1, 1, 0, 99999999)", season)),
         seasonBoardSeen,
         seasonBoardSeen(),
         nothing,
         answering(seasonBoard),
         {bobId}});

    // A row a little ahead of Ann's, below the top of every tier, whose player is none, or whose points are beyond
    // what they mean: not listed, but counted ahead of her until a board came to list it. Bob's, set aside, is
    // counted again of his standings, of which he has none.
    const int annPoints = [&] {
        const auto reply = ask<msg::GetSeasonScoresReply>(seasonBoard);
        return reply.player_score().score();
    }();
    const auto clearAhead = [this, season, annPoints, bobId] {
        sql(fmt::format("DELETE FROM season_points WHERE season = {} AND (points = {} OR player = {})", season,
                        annPoints + 1, bobId));
    };
    clearAhead();
    kinds.push_back(
        {"a season row's player, below the top",
         "season_points",
         {},
         clearAhead,
         column(fmt::format("INSERT OR REPLACE INTO season_points VALUES ({}, ?1, 1, 0, {})", season, annPoints + 1)),
         seasonBoardSeen,
         seasonBoardSeen(),
         nothing,
         answering(seasonBoard)});
    kinds.push_back({"a season row's player past the ids of players, its points damaged, below the top",
                     "season_points",
                     {},
                     [this, clearAhead, noAccountBeyond] {
                         clearAhead();
                         noAccountBeyond();
                         sql("DELETE FROM season_points WHERE player > 2147483647");
                     },
                     ofAnAccountAt(fmt::format("INSERT OR REPLACE INTO season_points VALUES ({}, ?1, 1, 0, {})", season,
                                               annPoints + 0.5)),
                     seasonBoardSeen,
                     seasonBoardSeen(),
                     beyondIds,
                     answering(seasonBoard)});
    kinds.push_back({"a season row's player past the ids of players, below the top",
                     "season_points",
                     {},
                     [this, clearAhead, noAccountBeyond] {
                         clearAhead();
                         noAccountBeyond();
                         sql("DELETE FROM season_points WHERE player > 2147483647");
                     },
                     ofAnAccountAt(fmt::format("INSERT OR REPLACE INTO season_points VALUES ({}, ?1, 1, 0, {})", season,
                                               annPoints + 1)),
                     seasonBoardSeen,
                     seasonBoardSeen(),
                     beyondIds,
                     answering(seasonBoard)});
    kinds.push_back(
        {"a season row's points, below the top",
         "season_points",
         {},
         clearAhead,
         column(fmt::format("INSERT OR REPLACE INTO season_points VALUES ({}, {}, 1, 0, ?1)", season, bobId)),
         seasonBoardSeen,
         seasonBoardSeen(),
         {annPoints + 0.5, 0x1p31, "a lot"},
         answering(seasonBoard)});

    // A life between Ann and another, listed and accepted, at four lives.
    const auto gifts = [this] {
        msg::GetGiftRequests request;
        const auto listed = ask<msg::GetGiftRequestsReply>(request);
        std::vector<std::string> parties;
        for (const msg::Gift& each : listed.gifts()) {
            parties.push_back(fmt::format("{} to {}", each.player_from().user_id(), each.player_to().user_id()));
        }
        return fmt::format("{}", fmt::join(parties, ", "));
    };
    const auto accept = [this, gifts] {
        const int64_t id = [&] {
            int64_t last = 0;
            service->transact(
                [&](server::Call& call) { last = call.db.number("SELECT max(id) FROM gifts").value_or(0); });
            return last;
        }();
        const std::string listed = gifts();
        msg::AcceptGift request;
        request.set_gift_id(static_cast<int>(id));
        return fmt::format("{}; error {}, {} lives", listed, errorOf(request), info().lives());
    };
    const auto noGifts = [this, player] {
        sql(fmt::format("DELETE FROM gifts WHERE giver = {0} OR receiver = {0}", player));
        sql("UPDATE wallets SET lives = 4 WHERE player = " + player);
    };
    noGifts();
    const std::string noneListed = accept();
    const auto gifting = answering(msg::GetGiftRequests());
    kinds.push_back({"a gift's giver",
                     "gifts",
                     {},
                     noGifts,
                     column(fmt::format("INSERT INTO gifts (giver, receiver, state, requested, sent, changed) "
                                        "VALUES (?1, ?2, {0}, 0, {1}, {1})",
                                        static_cast<int>(msg::Gift::SENT), now)),
                     accept,
                     noneListed,
                     nothing,
                     gifting,
                     {bobId, 1}});
    kinds.push_back({"a gift's receiver",
                     "gifts",
                     {},
                     noGifts,
                     column(fmt::format("INSERT INTO gifts (giver, receiver, state, requested, sent, changed) "
                                        "VALUES (?2, ?1, {0}, 0, {1}, {1})",
                                        static_cast<int>(msg::Gift::SENT), now)),
                     gifts,
                     gifts(),
                     nothing,
                     gifting,
                     {bobId}});

    // An item held, of a kind that the game has or not: the counters of the wallet are none.
    const auto inventory = [this] {
        std::vector<std::string> items;
        const msg::PlayerInfo wallet = info();
        for (const msg::InventoryItem& each : wallet.inventory()) {
            items.push_back(fmt::format("{} x{}", each.item_id(), each.quantity()));
        }
        return fmt::format("{}", fmt::join(items, ", "));
    };
    const auto noItems = [this, player] { sql("DELETE FROM inventory WHERE player = " + player); };
    noItems();
    kinds.push_back({"an item's kind",
                     "inventory",
                     {},
                     noItems,
                     column("INSERT INTO inventory VALUES (?2, ?1, 50)"),
                     inventory,
                     inventory(),
                     {777'777, server::ITEM_TOKENS, server::ITEM_LIFE, server::ITEM_TICKET, -1, "a lot", 1.5},
                     answering(msg::GetPlayerInfo()),
                     {ITEM}});
    int buff = 0;
    service->transact([&](server::Call& call) { buff = call.registry.catalog.buffs.buff(0).id(); });
    kinds.back().named.emplace_back(buff);

    // A buff started, of a kind that the game has or not: one of none is in force never, and may not be started.
    const auto running = [this] {
        const msg::PlayerInfo wallet = info();
        std::vector<int> buffs;
        for (const auto& each : wallet.active_buffs()) buffs.push_back(each.id());
        return fmt::format("{}", fmt::join(buffs, ", "));
    };
    const auto noBuffs = [this, player] { sql("DELETE FROM buffs WHERE player = " + player); };
    noBuffs();
    kinds.push_back({"a buff's kind",
                     "buffs",
                     {},
                     noBuffs,
                     column(fmt::format("INSERT INTO buffs VALUES (?2, ?1, {})", now)),
                     running,
                     running(),
                     {777'777, ITEM, -1, "a lot"},
                     answering(msg::GetPlayerInfo()),
                     {buff}});

    // A letter waiting in Ann's mailbox, from a user or from nobody.
    const auto letters = [this] {
        std::vector<std::string> from;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& each : data.notifications()) {
            if (each.type() == msg::Notification::PLAYER_NOTIFICATION) from.push_back(each.message_data());
        }
        return fmt::format("{}", fmt::join(from, ", "));
    };
    const auto noLetters = [this, player] {
        sql(fmt::format("DELETE FROM notifications WHERE type = {} AND player = {}",
                        static_cast<int>(msg::Notification::PLAYER_NOTIFICATION), player));
    };
    noLetters();
    kinds.push_back({"a letter's sender",
                     "notifications",
                     {},
                     noLetters,
                     column(fmt::format("INSERT INTO notifications (player, type, data) "
                                        "VALUES (?2, {}, json_object('p2pID', ?1, 'header', 'Hi', 'body', 'Hi'))",
                                        static_cast<int>(msg::Notification::PLAYER_NOTIFICATION))),
                     letters,
                     letters(),
                     {"nobody", 99'999'999},
                     answering(msg::GetGameData()),
                     {"bob"}});

    // A mailbox record with a present, of a kind that the game has or not, as the game data lists it and a claim of it
    // pays: a kind past 32 bits whose lower bits name a letter, or a fraction of one, had been listed as a letter from
    // nobody, which no letter's check of its sender met, and 777 listed and paid.
    const auto mailbox = [this] {
        std::vector<int> listed;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& each : data.notifications()) {
            if (each.message_data().find("Kinds") != std::string::npos) listed.push_back(each.type());
        }
        std::optional<int64_t> id;
        service->transact([&](server::Call& call) {
            id = call.db.number("SELECT max(id) FROM notifications WHERE instr(data, 'Kinds') > 0");
        });
        msg::ClaimPrize claim;
        claim.set_reason(msg::ClaimPrize::NOTIFICATION);
        claim.set_id(static_cast<int>(id.value_or(0)));
        const int prizes = id ? ask<msg::ClaimPrizeReply>(claim).prize_size() : 0;
        return fmt::format("{}; {} prizes", fmt::join(listed, ", "), prizes);
    };
    constexpr int letter = msg::Notification::PLAYER_NOTIFICATION;
    const auto noKinds = [this, player] {
        sql(fmt::format("DELETE FROM notifications WHERE instr(data, 'Kinds') > 0 AND player = {}", player));
    };
    noKinds();
    kinds.push_back({"a mailbox record's kind",
                     "notifications",
                     {},
                     noKinds,
                     column(fmt::format("INSERT INTO notifications (player, type, data) VALUES (?2, ?1, json_object("
                                        "'p2pID', 'nobody', 'header', 'Kinds', 'gift_type', {}, 'gift_amount', 5))",
                                        server::ITEM_TOKENS)),
                     mailbox,
                     "; 0 prizes",
                     {0x1p32 + letter, letter + 0.5, 777, -1, "a lot"},
                     answering(msg::GetGameData()),
                     {static_cast<int>(msg::Notification::SYSTEM_NOTIFICATION),
                      static_cast<int>(msg::Notification::PUSH_NOTIFICATION)}});

    // A push waiting for Ann, by the id of its message as it is kept: one that names no message, or one past 32 bits
    // whose lower bits name its own, goes behind no answer (2^32 plus its own had gone out as its own).
    // It is pushed as it is damaged, so that no answer before carries it, and the client clears it.
    const int notice = msg::idOf(msg::Notification());
    const auto noPushes = [this, player] { sql("DELETE FROM pushes WHERE player = " + player); };
    const auto pushedAs = [this, typed = column("UPDATE pushes SET type = ?1 WHERE player = ?2 AND id = (SELECT "
                                                "max(id) FROM pushes)")](const Stored& type) {
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{{"header", "Hi"}});
            waiting = call.db.number("SELECT max(id) FROM pushes").value_or(0);
        });
        typed(type);
    };
    const auto behind = [this] {
        send(msg::GetPlayerInfo());
        return fmt::format("{} behind the answer", std::ranges::count(lastPushes, waiting));
    };
    kinds.push_back({"a waiting push's message",
                     "pushes",
                     {},
                     noPushes,
                     pushedAs,
                     behind,
                     "0 behind the answer",
                     {0x1p32 + notice, notice + 0.5, -1, 777'777, "a lot"},
                     answering(msg::GetPlayerInfo()),
                     {notice}});

    // A result of a hole, counted in the current hole and then listed with the player's progress: one of a hole that
    // the game does not have is none (70.5 had moved the current hole to 71 until the progress was read).
    const auto holes = [this] {
        const int current = info().current_hole();
        std::vector<int> listed;
        const msg::GetGameDataReply data = gameData();
        for (const msg::HoleStats& stats : data.player_progress().holes_played()) {
            if (stats.hole_id() > 60 || stats.hole_id() < 1) listed.push_back(stats.hole_id());
        }
        return fmt::format("{}; current hole {}", fmt::join(listed, ", "), current);
    };
    const auto noHoles = [this] {
        sql("DELETE FROM results WHERE hole > 60 OR hole < 1 OR typeof(hole) != 'integer'");
    };
    noHoles();
    kinds.push_back({"a result's hole",
                     "results",
                     {},
                     noHoles,
                     column("INSERT INTO results VALUES (?2, ?1, 0, 500, 1)"),
                     holes,
                     holes(),
                     {0, -3, server::DAILY_HOLE + 1, 3e9, 70.5, "a lot"},
                     answering(msg::GetGameData()),
                     {61, server::DAILY_HOLE}});

    // A result of a hole won, as the current hole counts it from the player's wallet on, and then the game data: one
    // of a hole or stars that the game has not leads to no hole.
    const auto current = [this] {
        const int hole = info().current_hole();
        gameData();
        return fmt::format("hole {}", hole);
    };
    const auto noWins = [this, player] { sql("DELETE FROM results WHERE hole > 60 AND player = " + player); };
    noWins();
    kinds.push_back({"a result's hole, as the current hole counts it",
                     "results",
                     {},
                     noWins,
                     column("INSERT INTO results VALUES (?2, ?1, 0, 500, 3)"),
                     current,
                     current(),
                     {70.5, 0.5, "a lot"},
                     answering(msg::GetGameData()),
                     {70}});
    kinds.push_back({"a result's stars, as the current hole counts them",
                     "results",
                     {},
                     noWins,
                     column("INSERT INTO results VALUES (?2, 61, 0, 500, ?1)"),
                     current,
                     current(),
                     {2.5, 4, "a lot"},
                     answering(msg::GetGameData()),
                     {1, 3}});

    // An offered prize, listed by the reason and id that its claim names, each of 32 bits.
    const auto offered = [this] {
        std::vector<std::string> listed;
        const msg::GetGameDataReply data = gameData();
        for (const msg::ClaimPrize& each : data.unclaimed_prizes()) {
            listed.push_back(fmt::format("{} {}", static_cast<int>(each.reason()), each.id()));
        }
        return fmt::format("{}", fmt::join(listed, ", "));
    };
    const auto noOffers = [this, player] { sql("DELETE FROM prizes WHERE player = " + player); };
    noOffers();
    const std::vector<::Value> past32 = {0x1p32 + 7, -0x1p31 - 1, 1.5, "a lot"};
    kinds.push_back({"an offered prize's id",
                     "prizes",
                     {},
                     noOffers,
                     column(fmt::format("INSERT INTO prizes VALUES (?2, {}, ?1, x'', 0)",
                                        static_cast<int>(msg::ClaimPrize::NOTIFICATION))),
                     offered,
                     offered(),
                     past32,
                     answering(msg::GetGameData()),
                     {7, 0x1p31 - 1}});
    kinds.push_back({"an offered prize's reason",
                     "prizes",
                     {},
                     noOffers,
                     column("INSERT INTO prizes VALUES (?2, ?1, 7, x'', 0)"),
                     offered,
                     offered(),
                     past32,
                     answering(msg::GetGameData()),
                     {static_cast<int>(msg::ClaimPrize::NOTIFICATION)}});

    // A sticker of a set run that has ended, which the album lists while its full set owes a reward: of a set or a
    // sticker that the game has not, it counts towards no set.
    const int64_t lastRun = now / 86'400'000 - 1;
    const int64_t ended = lastRun * 100 + 2;
    const auto album = [this] {
        std::vector<int> sets;
        const auto reply = ask<msg::GetCollectionsReply>(msg::GetCollections());
        for (const msg::CollectionSet& set : reply.collections()) {
            if (set.ends_in() <= 0) sets.push_back(set.id());
        }
        return fmt::format("{}", fmt::join(sets, ", "));
    };
    const auto stickersBut = [this, player, ended](int missing) {
        return [this, player, ended, missing] {
            sql("DELETE FROM stickers WHERE player = " + player);
            for (int item = 1; item <= 4; ++item) {
                if (item != missing)
                    sql(fmt::format("INSERT INTO stickers VALUES ({}, {}, {}, 1)", player, ended, item));
            }
        };
    };
    stickersBut(1)();
    kinds.push_back({"a sticker's set",
                     "stickers",
                     {},
                     stickersBut(1),
                     column("INSERT INTO stickers VALUES (?2, ?1, 1, 1)"),
                     album,
                     album(),
                     {7, lastRun * 100 + 99, (lastRun + 2) * 100 + 2, -98, 99'999'999'999, 1.5, "a lot"},
                     answering(msg::GetCollections()),
                     {ended}});
    stickersBut(4)();
    kinds.push_back({"a sticker's place in its set",
                     "stickers",
                     {},
                     stickersBut(4),
                     column(fmt::format("INSERT INTO stickers VALUES (?2, {}, ?1, 1)", ended)),
                     album,
                     album(),
                     {5, 0, -1, 1.5, "a lot"},
                     answering(msg::GetCollections()),
                     {4}});

    // Progress towards an achievement, of one that the list has or not.
    const auto progress = [this] {
        std::vector<std::string> records;
        const auto reply = ask<msg::GetAchievementsReply>(msg::GetAchievements());
        for (const msg::Achievement& each : reply.achievements()) {
            if (each.progress() > 0) records.push_back(fmt::format("{}: {}", each.id(), each.progress()));
        }
        return fmt::format("{}", fmt::join(records, ", "));
    };
    const auto noProgress = [this, player] { sql("DELETE FROM achievements WHERE player = " + player); };
    noProgress();
    kinds.push_back({"an achievement's id",
                     "achievements",
                     {},
                     noProgress,
                     column("INSERT OR REPLACE INTO achievements VALUES (?2, ?1, 1, 0, 0)"),
                     progress,
                     progress(),
                     {99'999, 0, -1, 1.5, "a lot"},
                     answering(msg::GetAchievements()),
                     {ACHIEVEMENT}});

    // A game begun and then begun again, a repeat, and ended: one of a hole that the game has not is as one whose
    // start never arrived, and the repeat begins it anew. The new game's life, which a repeat does not take, is given
    // back, so that only what the game pays shows.
    const auto begun = [this, player] {
        sql("UPDATE wallets SET lives = 5 WHERE player = " + player);
        now += 60'000;
        send(gameStart(1));
    };
    const auto endedAgain = [this, player] {
        send(gameStart(1));
        const int error = errorOf(gameEnd(1, 0));
        sql("UPDATE wallets SET lives = 4 WHERE player = " + player);
        return error < 0 ? std::string("ended") : fmt::format("error {}", error);
    };
    kinds.push_back({"a game's hole",
                     "games",
                     {},
                     begun,
                     column("UPDATE games SET hole = ?1 WHERE id = (SELECT max(id) FROM games WHERE player = ?2)"),
                     endedAgain,
                     "ended",
                     {0, server::DAILY_HOLE + 1, 0x1p31, 1.5, "a lot"},
                     answering(gameStart(1))});

    // Ann's unended starts, as many as a device may still end or sync and one more, of which a new start drops the
    // oldest; and a game of hers synced five seconds before a win that a sync brings, which holds the win back as
    // one played too soon after it. A game that a damage left of a hole or numbers that the game has not counts
    // towards neither: it drops no sound start, and holds back no win.
    const auto oldest = std::make_shared<int64_t>(0);
    const auto unended = [this, player, oldest] {
        sql("DELETE FROM games WHERE player = " + player);
        sql(fmt::format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 257) "
                        "INSERT INTO games (player, hole, start_digest, refused) SELECT {}, 1, 'unended ' || i, 0 "
                        "FROM n",
                        player));
        sql("UPDATE wallets SET lives = 5 WHERE player = " + player);
        service->transact([&](server::Call& call) {
            *oldest = call.db.number("SELECT min(id) FROM games WHERE player = ?", playerId()).value_or(0);
        });
    };
    const auto startKept = [this, player, oldest] {
        now += 60'000;
        send(gameStart(1));
        sql("UPDATE wallets SET lives = 5 WHERE player = " + player);
        bool kept = false;
        service->transact([&](server::Call& call) {
            kept = call.db.number("SELECT 1 FROM games WHERE id = ?", *oldest).has_value();
        });
        return kept ? std::string("the oldest start kept") : std::string("the oldest start dropped");
    };
    const auto syncedBefore = [this, player] {
        now += 60'000;
        sql("UPDATE wallets SET lives = 5 WHERE player = " + player);
        sql("DELETE FROM games WHERE session_digest IS NOT NULL AND player = " + player);
        sql(fmt::format("INSERT INTO games (player, hole, start_digest, refused, lives_left, end_digest, ended, "
                        "session_digest) VALUES ({}, 1, 'before', 0, 4, 'before', {}, 'before')",
                        player, now - 5'000));
    };
    const auto syncNow = [this] {
        msg::SyncOfflinePlay sync;
        auto& session = *sync.add_offline_games();
        *session.mutable_start() = gameStart(1);
        *session.mutable_end() = gameEnd(1, 3);
        session.set_timestamp(static_cast<double>(now));
        return sync;
    };
    const auto winSynced = [this, player, syncNow] {
        send(syncNow());
        sql("UPDATE wallets SET lives = 5 WHERE player = " + player);
        int64_t credited = 0;
        service->transact([&](server::Call& call) {
            credited = call.db
                           .number("SELECT count(*) FROM games WHERE player = ? AND session_digest != 'before' "
                                   "AND end_digest IS NOT NULL",
                                   playerId())
                           .value_or(0);
        });
        return credited > 0 ? std::string("the win credited") : std::string("the win held back");
    };
    struct Counted {
        const char* column;
        std::vector<::Value> named;
        std::vector<::Value> past;
    };
    for (const auto& [name, named, past] :
         {Counted{"hole", {1, server::DAILY_HOLE}, {0, server::DAILY_HOLE + 1, 0x1p31, 1.5, "a lot"}},
          Counted{"refused", {0, 1}, {2, -1, 0x1p32, 0.5, "a lot"}},
          Counted{"lives_left", {0, 999}, {-1, 1000, 0x1p32, 0.5, "a lot"}}}) {
        kinds.push_back({fmt::format("a game's {}, as the starts that a player keeps count it", name),
                         "games",
                         {},
                         unended,
                         column(fmt::format("UPDATE games SET {} = ?1 WHERE id = (SELECT max(id) FROM games "
                                            "WHERE player = ?2)",
                                            name)),
                         startKept,
                         "the oldest start kept",
                         past,
                         answering(gameStart(1)),
                         named});
        kinds.push_back({fmt::format("a game's {}, as a win played too soon after it counts it", name),
                         "games",
                         {},
                         syncedBefore,
                         column(fmt::format("UPDATE games SET {} = ?1 WHERE session_digest = 'before' AND "
                                            "player = ?2",
                                            name)),
                         winSynced,
                         "the win credited",
                         past,
                         // As it comes from the wire, every field written.
                         [syncNow](server::Call& call) {
                             answering(msg::decode<msg::SyncOfflinePlay>(msg::encode(syncNow())))(call);
                         },
                         named});
    }

    // The pushes that wait for Ann, as many as are kept: a push more drops the oldest, unless one that waits is one
    // that the game could not read, which counts for nothing and is set aside instead. The mailbox is filled as the
    // newest is damaged, since the fixture's answers clear what they carry.
    const auto oldestPush = std::make_shared<int64_t>(0);
    const auto noMailbox = [this, player] { sql("DELETE FROM pushes WHERE player = " + player); };
    const auto fullMailbox = [this, oldestPush,
                              typed = column("UPDATE pushes SET type = ?1 WHERE id = (SELECT max(id) FROM pushes "
                                             "WHERE player = ?2)")](const Stored& type) {
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{{"header", "Hi"}});
            *oldestPush = call.db.number("SELECT max(id) FROM pushes").value_or(0);
        });
        sql(fmt::format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                        "INSERT INTO pushes (player, type, message) SELECT player, type, message FROM pushes, n "
                        "WHERE id = {}",
                        *oldestPush));
        typed(type);
    };
    const auto pushedMore = [this, oldestPush] {
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{{"header", "Hi"}});
        });
        bool kept = false;
        service->transact([&](server::Call& call) {
            kept = call.db.number("SELECT 1 FROM pushes WHERE id = ?", *oldestPush).has_value();
        });
        return kept ? std::string("the oldest push kept") : std::string("the oldest push dropped");
    };
    kinds.push_back({"a waiting push's message, as the pushes kept count it",
                     "pushes",
                     {},
                     noMailbox,
                     fullMailbox,
                     pushedMore,
                     "the oldest push kept",
                     {0x1p32 + notice, notice + 0.5, -1, 777'777, "a lot"},
                     [](server::Call& call) {
                         server::notify(call, call.player().id, msg::Notification::SYSTEM_NOTIFICATION,
                                        ::Value::Object{{"header", "Hi"}});
                     },
                     {notice}});

    // A mailbox record, a waiting push and an account by their own ids, which the server makes and the wire carries
    // in 32 bits: one past them, as a damage may leave it, had been listed and pushed by the id in its lower bits, and
    // an account's had opened the session of another player, or a session that no request could use.
    const auto noIds = [this, player] {
        sql(fmt::format("DELETE FROM notifications WHERE instr(data, 'Ids') > 0 AND player = {}", player));
    };
    const auto idsListed = [this] {
        std::vector<int> ids;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& each : data.notifications()) {
            if (each.message_data().find("Ids") != std::string::npos) ids.push_back(each.id());
        }
        return fmt::format("{}", fmt::join(ids, ", "));
    };
    const std::vector<::Value> pastCarried = {0x1p31, 0x1p32 + 7};
    kinds.push_back({"a mailbox record's own id",
                     "notifications",
                     {},
                     noIds,
                     column(fmt::format("INSERT INTO notifications (id, player, type, data) "
                                        "VALUES (?1, ?2, {}, json_object('header', 'Ids'))",
                                        static_cast<int>(msg::Notification::SYSTEM_NOTIFICATION))),
                     idsListed,
                     "",
                     pastCarried,
                     answering(msg::GetGameData()),
                     {2'147'483'647, 2'000'000}});
    const auto pushedWith = [this, moved = column("UPDATE pushes SET id = ?1 WHERE player = ?2 AND id = (SELECT "
                                                  "max(id) FROM pushes WHERE player = ?2)")](const Stored& id) {
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{{"header", "Hi"}});
        });
        moved(id);
    };
    kinds.push_back({"a waiting push's own id",
                     "pushes",
                     {},
                     noPushes,
                     pushedWith,
                     [this] {
                         send(msg::GetPlayerInfo());
                         return fmt::format("{} behind the answer", lastPushes.size());
                     },
                     "0 behind the answer",
                     {0x1p31, 0x1p32 + 7, -0x1p31 - 1},
                     answering(msg::GetPlayerInfo()),
                     {2'147'483'647, 2'000'000}});
    const auto danHolds = [this] {
        const msg::RequestHeader own = header;
        signIn(credentials("dan"));
        info();
        sql(fmt::format("UPDATE wallets SET tokens = 4321 WHERE player = {}", playerId()));
        header = own;
    };
    const auto danMoved = [this](const Stored& id) {
        store("DELETE FROM wallets WHERE player = ?1", id);
        store("UPDATE wallets SET player = ?1 WHERE player = (SELECT id FROM accounts WHERE user = 'dan')", id);
        store("UPDATE accounts SET id = ?1 WHERE user = 'dan'", id);
    };
    const auto danSees = [this] {
        const msg::RequestHeader own = header;
        signIn(credentials("dan"));
        std::string user;
        service->transact([&](server::Call& call) {
            user = call.db.text("SELECT user FROM accounts WHERE id = ?", playerId()).value_or("nobody");
        });
        const std::string seen = fmt::format("{} as {}", info().coins() == 4321 ? "held" : "new", user);
        header = own;
        return seen;
    };
    kinds.push_back({"an account's own id",
                     "accounts",
                     {},
                     danHolds,
                     danMoved,
                     danSees,
                     "new as dan",
                     {0x1p31, 0x1p32 + 7, 0x1p32 + 1, 0, -1},
                     [](server::Call& call) { server::findPlayer(call, "dan"); },
                     {2'147'483'647, 2'000'000}});
    return kinds;
}

// After a record of a kind that the server numbers itself whose id is at the very end of what the wire carries, or
// that a damage left past it, the next that the server makes is carried, and served: a mailbox record, a push and an
// account (SQLite had gone on from the highest, which was then set aside, or opened a session that none could use).
TEST_F(ServerKept, EveryIdThatTheServerMakesIsCarried) {
    struct Made {
        const char* table;
        const char* kept;
        std::function<int64_t()> make; // The id of the one made, as it is served; 0 for one not served.
    };
    int made = 0;
    const auto listed = [this](const std::string& mark) {
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& each : data.notifications()) {
            if (each.message_data().find(mark) != std::string::npos) return int64_t{each.id()};
        }
        return int64_t{0};
    };
    const std::vector<Made> kinds = {
        {"notifications", "INSERT INTO notifications (id, player, type, data) VALUES (?1, 0, 1, '{}')",
         [&] {
             const std::string mark = fmt::format("Made {}", ++made);
             service->transact([&](server::Call& call) {
                 server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                                ::Value::Object{{"header", mark}});
             });
             return listed(mark);
         }},
        {"pushes", "INSERT INTO pushes (id, player, type, message) VALUES (?1, 0, 1, NULL)",
         [&] {
             sql("DELETE FROM pushes WHERE player = " + std::to_string(playerId()));
             service->transact([&](server::Call& call) {
                 server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{});
             });
             send(msg::GetPlayerInfo());
             return lastPushes.empty() ? int64_t{0} : int64_t{lastPushes.back()};
         }},
        {"accounts", "INSERT INTO accounts (id, user, created) VALUES (?1, 'kept' || ?1, 0)",
         [&] {
             const msg::RequestHeader own = header;
             signIn(credentials(fmt::format("made{}", ++made)));
             const int64_t id = playerId();
             const bool served = info().IsInitialized();
             header = own;
             return served ? id : 0;
         }},
    };
    for (const Made& kind : kinds) {
        for (const int64_t kept : {int64_t{2'147'483'647}, (int64_t{1} << 32) + 7}) {
            SCOPED_TRACE(fmt::format("{} after one of {}", kind.table, kept));
            store(kind.kept, Stored(kept));
            const int64_t id = kind.make();
            EXPECT_GE(id, 1);
            EXPECT_LT(id, 2'147'483'647);
            store(fmt::format("DELETE FROM {} WHERE id = ?1", kind.table), Stored(kept));
        }
    }
}

// A record of every kind that the server sets aside, met by a request that is then refused or fails: the wallet, an
// item, a mailbox record, a user's name, an account's tag, a waiting push, a result and every other kind.
TEST_F(ServerKept, ARecordSetAsideStaysSoWhenTheRequestThatMetItIsRefusedOrFails) {
    give(server::ITEM_TOKENS, 1);
    const std::string player = std::to_string(playerId());
    const msg::RequestHeader ann = header;
    signIn(credentials("bob"));
    social("register", {{"id", "bob"}, {"secret", "bob-secret"}, {"name", "Bob"}});
    const msg::RequestHeader bob = header;
    header = ann;
    social("register", {{"id", "ann"}, {"secret", "ann-secret"}, {"name", "Ann"}});
    const std::string tag = info().wizzle_tag();
    msg::GetHighScores board;
    board.set_hole_id(1);
    const auto boardOfBob = [this, bob, ann, board] {
        header = bob;
        const auto reply = ask<msg::GetHighScoresReply>(board);
        header = ann;
        return fmt::format("scores {}", fmt::join(reply.scores(), ", "));
    };
    const std::string othersOnBoard = boardOfBob();
    const std::string rename = "UPDATE users SET name = ?1 WHERE id = (SELECT user FROM accounts WHERE id = ?2)";
    const auto seenByBob = [this] {
        const ::Value page = social("friends", {{"id", "bob"}, {"secret", "bob-secret"}});
        for (const ::Value& user : page["friends"].items()) {
            if (user["zezeId"].asString() == "ann") return user["displayName"].asString();
        }
        return std::string("(not listed)");
    };
    const auto progressOfHole = [this](int hole) {
        const msg::GetGameDataReply data = gameData();
        for (const msg::HoleStats& stats : data.player_progress().holes_played()) {
            if (stats.hole_id() == hole) return fmt::format("{} points, {} stars", stats.score(), stats.stars());
        }
        return std::string("none");
    };
    const auto pushed = [this] {
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                           ::Value::Object{{"gift_type", ITEM}, {"gift_amount", 1}});
            notice = static_cast<int>(call.db.number("SELECT max(id) FROM notifications").value_or(0));
            waiting = call.db.number("SELECT max(id) FROM pushes").value_or(0);
        });
    };
    // A result ahead of the others' on the board.
    const auto ahead = [this, player] {
        reach(3);
        sql("UPDATE results SET score = 99000 WHERE hole = 1 AND round = 0 AND player = " + player);
    };
    ahead();
    const std::string withTheResult = boardOfBob();
    ASSERT_NE(withTheResult, othersOnBoard);
    const auto bobsBoard = [bob, board](server::Call& call) {
        call.actAs(static_cast<int>(bob.sessionId));
        answering(board)(call);
    };
    const auto playerInfo = answering(msg::GetPlayerInfo());
    const auto dataOfTheGame = answering(msg::GetGameData());
    const std::vector<::Value> unreadable = {"{not json", "", "[1]", std::string("\x0a\x7f", 2)};

    std::vector<Kind> kinds = {
        {"the wallet's lives",
         "wallets",
         Meaning::LIVES,
         [this, player] { sql("UPDATE wallets SET lives = 5, tokens = 1 WHERE player = " + player); },
         column("UPDATE wallets SET lives = ?1 WHERE player = ?2"),
         [this] { return fmt::format("{} lives, {} tokens", info().lives(), info().coins()); },
         "5 lives, 1 tokens",
         {},
         playerInfo},
        {"an item's quantity",
         "inventory",
         Meaning::QUANTITY,
         [this] { give(ITEM, 1); },
         column(fmt::format("UPDATE inventory SET quantity = ?1 WHERE player = ?2 AND item = {}", ITEM)),
         [this] { return fmt::format("{} of the item", itemCount(ITEM)); },
         "0 of the item",
         {},
         playerInfo},
        {"a mailbox record",
         "notifications",
         {},
         pushed,
         [this](const Stored& data) {
             store(fmt::format("UPDATE notifications SET data = ?1 WHERE player = ?2 AND id = {}", notice), data);
         },
         [this] {
             msg::ClaimPrize claim;
             claim.set_reason(msg::ClaimPrize::NOTIFICATION);
             claim.set_id(notice);
             return fmt::format("listed {}, {} prizes, {} of the item", std::ranges::count(listed(), notice),
                                ask<msg::ClaimPrizeReply>(claim).prize_size(), itemCount(ITEM));
         },
         "listed 0, 0 prizes, 0 of the item",
         unreadable,
         dataOfTheGame},
        {"a waiting push",
         "pushes",
         {},
         pushed,
         [this](const Stored& bytes) {
             store(fmt::format("UPDATE pushes SET message = ?1 WHERE player = ?2 AND id = {}", waiting), bytes);
         },
         [this] {
             send(msg::GetPlayerInfo());
             return fmt::format("{} behind the answer", std::ranges::count(lastPushes, waiting));
         },
         "0 behind the answer",
         {std::string("\x0a\x7f", 2), "\xff\xff\xff"},
         playerInfo},
        {"a user's name",
         "users",
         {},
         [this, rename] { store(rename, "Ann"); },
         column(rename),
         seenByBob,
         "(not listed)",
         {std::string(33, 'a'), std::string(300, '\x01')},
         [](server::Call& call) {
             call.registry.social.find("users")->second(call, ::Value::Object{{"ids", ::Value::Array{"ann"}}});
         }},
        {"an account's tag",
         "accounts",
         {},
         [this, rename] { store(rename, std::string()); },
         column("UPDATE accounts SET tag = ?1 WHERE id = ?2"),
         [this] { return info().wizzle_tag(); },
         tag,
         {std::string(65, 'z')},
         playerInfo},
        {"a result's score",
         "results",
         {0, Meaning::INT_MOST},
         [this] { reach(3); },
         column("UPDATE results SET score = ?1 WHERE player = ?2 AND hole = 1 AND round = 0"),
         [progressOfHole] { return progressOfHole(1); },
         "none",
         {},
         dataOfTheGame},
        // Listed on the hole's board, whose entry the database makes of a score above 0: one ahead of the others',
        // or one behind them.
        {"a result's score on the board",
         "results",
         {},
         [this] { reach(3); },
         column("UPDATE results SET score = ?1 WHERE player = ?2 AND hole = 1 AND round = 0"),
         boardOfBob,
         othersOnBoard,
         {Meaning::INT_MOST + 1, BEYOND_64_BITS, "a lot", 0.5},
         bobsBoard},
        // The board's entry damaged on its own, of a sound result, which is listed again as it is.
        {"a board's entry",
         "high_scores",
         {0, Meaning::INT_MOST},
         ahead,
         column("UPDATE high_scores SET score = ?1 WHERE player = ?2 AND hole = 1 AND round = 0"),
         boardOfBob,
         withTheResult,
         {},
         bobsBoard},
        {"a result's stars",
         "results",
         Meaning::HOLE_STARS,
         [this] { reach(3); },
         column("UPDATE results SET stars = ?1 WHERE player = ?2 AND hole = 1 AND round = 0"),
         [progressOfHole] { return progressOfHole(1); },
         "none",
         {},
         dataOfTheGame},
    };
    // An entry damaged on its own, of a result of no score, which is no entry to make again; and one of a guest, whom
    // the board never lists, though the guest's result is sound.
    const msg::RequestHeader named = header;
    signIn(credentials("guest", true));
    reach(3);
    const int guest = playerId();
    header = named;
    // The board as Bob is shown it, and whether it holds an entry of the player's, though one below its top.
    const auto boardWithEntryOf = [this, boardOfBob](int holder) {
        return [this, boardOfBob, holder] {
            int64_t held = 0;
            service->transact([&](server::Call& call) {
                held = call.db.number("SELECT count(*) FROM high_scores WHERE player = ? AND hole = 1", holder)
                           .value_or(0);
            });
            return fmt::format("{}; {} of the player's", boardOfBob(), held);
        };
    };
    const std::vector<Kind> entries = {
        {"a board's entry of a result of no score",
         "high_scores",
         {0, Meaning::INT_MOST},
         [this, player] {
             reach(3);
             sql("UPDATE results SET score = 0 WHERE hole = 1 AND round = 0 AND player = " + player);
         },
         column("INSERT OR REPLACE INTO high_scores SELECT ?2, 1, 0, ?1"),
         boardWithEntryOf(playerId()),
         othersOnBoard + "; 0 of the player's",
         {},
         bobsBoard},
        {"a guest's board entry",
         "high_scores",
         {0, Meaning::INT_MOST},
         ahead,
         column(fmt::format("INSERT OR REPLACE INTO high_scores SELECT {}, 1, 0, ?1 WHERE ?2 > 0", guest)),
         boardWithEntryOf(guest),
         withTheResult + "; 0 of the player's",
         {},
         bobsBoard},
    };
    for (const Kind& kind : kinds) setAsideByAFailure(kind);
    for (const Kind& kind : entries) setAsideByAFailure(kind);
    // The board's entries at the ends of what a score means too, which are listed as they are.
    for (const Kind& kind : kinds) {
        if (kind.source == std::string("high_scores")) sweep(kind);
    }

    reach(60);
    for (const Kind& kind : otherKinds()) {
        if (kind.meet) setAsideByAFailure(kind);
    }
}

// A fact that the server writes past what it means is kept at its end, so that a count at its top stays there and is
// read again as it is. A pack opened with the stickers' draws at their top draws and leaves them there; past their top
// (the release server had read a real 2^63 as -2^63, and counted on from 2^63 - 1 past the end of its type), they are
// set aside and counted again from none.
TEST_F(ServerKept, ACountThatTheServerAddsToStopsAtTheEndOfWhatItMeans) {
    const auto fact = [this](const char* name) {
        std::optional<int64_t> value;
        service->transact([&](server::Call& call) { value = call.player(playerId()).number(name); });
        return value;
    };
    for (const auto& [name, range] : FACTS) {
        SCOPED_TRACE(name);
        for (const auto& [written, kept] : {std::pair(std::numeric_limits<int64_t>::max(), range.highest),
                                            std::pair(std::numeric_limits<int64_t>::min(), range.lowest)}) {
            service->transact([&](server::Call& call) { call.player(playerId()).setNumber(name, written); });
            EXPECT_EQ(fact(name), static_cast<int64_t>(kept));
        }
    }
    EXPECT_EQ(damaged("facts"), 0);

    reach(30);
    const auto stickers = [this] {
        int held = 0;
        const auto album = ask<msg::GetCollectionsReply>(msg::GetCollections());
        for (const msg::CollectionSet& set : album.collections()) {
            for (const msg::CollectionItem& item : set.items()) held += item.quantity();
        }
        return held;
    };
    const auto top = static_cast<int64_t>(0x1p53);
    for (const auto& [draws, after] :
         {std::pair(Stored(top), top), std::pair(Stored(top + 1), int64_t{1}), std::pair(Stored(0x1p63), int64_t{1}),
          std::pair(Stored(std::numeric_limits<int64_t>::max()), int64_t{1})}) {
        SCOPED_TRACE("draws of " + shown(draws));
        const int before = stickers();
        const int64_t damages = damaged("facts");
        store("REPLACE INTO facts VALUES (?2, 'stickers.draws', ?1)", draws);
        give(3, 1);
        EXPECT_EQ(stickers(), before + 3) << "a pack of three";
        EXPECT_EQ(fact("stickers.draws"), after);
        EXPECT_EQ(damaged("facts"), damages + (after == top ? 0 : 1));
    }
}

// A win past what it means in a database that an older server kept, whose triggers summed the player's standing of it
// as capped or as nothing, or which had no standings and sums them so as it opens, and which had no index of such
// wins, is set aside as the board reads it, also one that no standing counts, marked as submitted by a text;
// the triggers count the standing again without it, and of the next sound win.
TEST_F(ServerKept, AnOlderDatabasesDamagedWinIsSetAsideAsItsBoardIsRead) {
    const ScratchFolder folder;
    for (const bool summed : {true, false}) {
        SCOPED_TRACE(summed ? "its standings summed by its triggers" : "without standings");
        options.dataFolder = folder.path / (summed ? "summed" : "unsummed");
        restart();
        signIn(credentials("ann"));
        reach(60);
        const int event = server::Calendar::eventAt(now);
        const auto win = [&](int game, const char* score) {
            sql(fmt::format("INSERT INTO tournament_wins VALUES ({}, {}, {}, {}, 3, 1)", game, playerId(), event,
                            score));
        };
        win(9'000'000, "3000000000");
        win(9'000'001, "'a lot'");
        sql(fmt::format("INSERT INTO tournament_wins VALUES (9000003, {}, {}, 10, 3, 'a lot')", playerId(), event));
        service.reset();
        {
            SQLite::Database older((options.dataFolder / "server.sqlite").string(), SQLite::OPEN_READWRITE);
            older.exec("DROP INDEX tournament_wins_unsound");
            if (!summed) {
                for (const char* name : {"event_standings_of_new_win", "event_standings_of_changed_win",
                                         "event_standings_of_removed_win"}) {
                    older.exec(std::string("DROP TRIGGER ") + name);
                }
                older.exec("DROP TABLE event_standings; DROP TABLE event_fields");
            }
        }
        restart();
        signIn(credentials("ann"));
        msg::GetTournamentScores request;
        request.set_tournament_id(server::Calendar::tournamentOf(event));
        const auto board = [&] { return ask<msg::GetTournamentScoresReply>(request); };
        const msg::GetTournamentScoresReply unranked = board();
        EXPECT_EQ(unranked.player_rank(), 0);
        EXPECT_EQ(damaged("tournament_wins"), 3);
        const int field = board().num_scores();
        win(9'000'002, "1000");
        const msg::GetTournamentScoresReply ranked = board();
        EXPECT_GT(ranked.player_rank(), 0);
        EXPECT_EQ(fmt::format("{} points, {} medals", ranked.player_score(), ranked.player_stars()),
                  "1000 points, 3 medals");
        EXPECT_EQ(ranked.num_scores(), field + 1) << "the field counts the player once";
        EXPECT_EQ(damaged("tournament_wins"), 3);
    }
}

// No rule reads the settings but as the game is given them, by whatever name it asks for the raw file.
TEST_F(ServerKept, TheRawSettingsAreReadByNoRule) {
    service->transact([](server::Call& call) {
        for (const char* name : {"settings.json", "./settings.json", "../server/settings.json", "x/../settings.json"}) {
            EXPECT_THROW(call.registry.readData(name), std::logic_error) << name;
            EXPECT_THROW(call.registry.readDataOnce(name), std::logic_error) << name;
        }
        EXPECT_TRUE(call.registry.readData("./daily.json").isObject());
    });
}

// An entry of a player that is no named user's account, below the top of its board, in a database that an older server
// kept, which noted no such entries: the start notes it, and the board sets it aside as it is read, so that it counts
// ahead of nobody.
TEST_F(ServerKept, AnOlderDatabasesUnnamedEntryIsSetAsideAsItsBoardIsRead) {
    const ScratchFolder folder;
    options.dataFolder = folder.path;
    restart();
    signIn(credentials("bob"));
    social("register", {{"id", "bob"}, {"secret", "bob-secret"}, {"name", "Bob"}});
    reach(3);
    msg::GetHighScores board;
    board.set_hole_id(1);
    const int rank = ask<msg::GetHighScoresReply>(board).player_rank();
    ASSERT_GT(rank, 0);
    service.reset();
    {
        SQLite::Database older((options.dataFolder / "server.sqlite").string(), SQLite::OPEN_READWRITE);
        older.exec("DROP TRIGGER high_scores_of_unnamed_entry; DROP TRIGGER high_scores_of_renamed_entry; "
                   "DROP TABLE high_scores_unnamed");
        older.exec("INSERT INTO high_scores VALUES (99999999, 1, 0, 5000)");
    }
    restart();
    signIn(credentials("bob"));
    EXPECT_EQ(ask<msg::GetHighScoresReply>(board).player_rank(), rank);
    EXPECT_EQ(damaged("high_scores"), 1);
    EXPECT_EQ(ask<msg::GetHighScoresReply>(board).player_rank(), rank);
    EXPECT_EQ(damaged("high_scores"), 1);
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
