// A player's wallet and inventory. Every PlayerInfo overwrites the client's copy, so the rules here are the client's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "messages/Meanings.h"

namespace SQLite {
class Column;
}

namespace msg {
class PlayerInfo;
class Prize;
} // namespace msg

namespace server {

class Call;
class Registry;

// The item ids that stand for a counter.
constexpr int ITEM_LIFE = 0;
constexpr int ITEM_TOKENS = 1;
constexpr int ITEM_STAR = 2;
constexpr int ITEM_TICKET = 1016;
// Opened as it comes: stickers for the album.
constexpr int ITEM_STICKER_PACK = 3;

// What a prize of the item may bring, as its count means in the game: tokens as many as the top bar shows, lives,
// tickets and stars that the counters hold, units that the inventory keeps. Nothing for an item that the game does not
// have: neither a counter, a sticker pack, nor a premium item or buff of the catalogue.
std::optional<Meaning::Range> prizeRangeOf(const Registry& registry, int itemId);
// Why a prize that was kept cannot be paid, if it cannot: one of more than its kind means, below none, or of an item
// that the game does not have. A multiplier is the prize wheel's, and pays nothing by itself.
std::optional<std::string> faultOfPrize(const Registry& registry, const msg::Prize& prize);

// With the type that goes with the item. `reason` is a Prize.PrizeReason.
msg::Prize makePrize(int itemId, int quantity, int reason);

// Lives for one Call. Times are epoch milliseconds.
class Player {
public:
    Player(Call& call, int playerId);

    static void addTables(Registry& registry);

    const int id; // The account's, which is also the session id.

    int tokens() const { return _tokens; }
    // False, and nothing taken, when there are too few.
    bool spendTokens(int price);

    // The most that regenerate or come with a refill; prizes may take the count above it.
    int lifeCap() const;
    int lives(int64_t time);
    bool takeLife(int64_t time);
    void addLives(int count, int64_t time);
    // A pending life comes no later than this.
    void hastenNextLife(int64_t time);

    int tickets();
    bool takeTickets(int count);
    void setTickets(int count);

    bool hasExtraLife() const;
    void unlockExtraLife();
    int lastCourseUnlocked() const;
    void unlockCourse(int course);

    int itemCount(int itemId) const;
    // Takes `count` units, or as many as are held.
    bool useItem(int itemId, int count = 1);

    // Any item: a counter, a premium item, or what a feature's item taker deals with. Nothing for a count below 1.
    void give(int itemId, int count);
    // Whether give() of the item would add anything: a count at its most takes no more.
    bool hasRoomFor(int itemId);
    void grant(const msg::Prize& prize);

    // Named numbers and texts for the features' small facts: "daily.streak".
    std::optional<int64_t> number(const std::string& name) const;
    void setNumber(const std::string& name, int64_t value);
    std::optional<std::string> text(const std::string& name) const;
    void setText(const std::string& name, const std::string& value);
    // True the first time that a name is given, which makes a write safe to repeat: "order:" + orderId.
    // The number of that name is then the time.
    bool firstTime(const std::string& name);

    // The wallet alone; playerInfo() in features/PlayerState.h is the whole record.
    void describe(msg::PlayerInfo& info);
    // Back to a new account's wallet, inventory and facts, but for those whose names start with `kept`.
    void clear(const std::string& kept);
    void save() const;

    int tees = 0;
    int spins = 0;
    int bonusStars = 0;
    uint32_t unlockBits = 0;

private:
    // An item's row that a damage left beyond what it means, as it was kept, and why.
    struct DamagedItem {
        int64_t row;
        std::string kept;
        std::string fault;
    };
    std::optional<int> soundItem(int64_t row, const SQLite::Column& item, const SQLite::Column& quantity,
                                 std::vector<DamagedItem>& damaged) const;
    void setAsideItems(const std::vector<DamagedItem>& damaged) const;

    using Row = std::tuple<int, int, int, int, uint32_t, int, int64_t, int, int64_t>;
    Row row() const;
    static void write(Call& call, int playerId, const Row& wallet);

    Call& _call;
    // As the wallet's row holds it, so that a request that changes nothing writes nothing.
    std::optional<Row> _stored;
    int _tokens = 0;
    int _lives = 0;
    int64_t _nextLife = 0; // 0 when none is pending, as for the next ticket.
    int _tickets = 0;
    int64_t _nextTicket = 0;
};

} // namespace server
