// The wallet's rules and its rows.
#include "server/Player.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "messages/proto/player.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/Registry.h"

namespace server {
namespace {

// The game's own default of the lives that come by themselves, `MaxLivesGenerated`.
constexpr int LIVES_GENERATED = 5;
// The layout of `unlockBits`: bit 0 is the extra life, and bits 16 to 27 hold the last course
// unlocked. Course 5 with the extra life is 5 * 65536 + 1 = 327681, or 0x50001.
constexpr uint32_t EXTRA_LIFE_BIT = 1;
constexpr int COURSE_SHIFT = 16;
constexpr uint32_t COURSE_MASK = 0xFFF;

// What each count of the wallet means, as the game reads it: a count beyond is never given, and one read back beyond
// is a damage.
constexpr Meaning::Range TOKENS = Meaning::TOKENS;
constexpr Meaning::Range HELD = Meaning::HELD;
constexpr Meaning::Range LIVES = Meaning::LIVES;
constexpr Meaning::Range BONUS_STARS = Meaning::BONUS_STARS;
constexpr Meaning::Range ITEMS = Meaning::QUANTITY;
constexpr Meaning::Range BITS = {0, 0xFFFFFFFF};
// A moment in milliseconds since 1970, or 0 for none.
constexpr Meaning::Range MOMENT = {0, Meaning::PRESENT.highest};

// Adds in 64 bits, so that the sum can't overflow an int before it is cut to the top of the range.
// Only the top is kept: a negative count would lower the counter, so callers pass none.
void addTo(int& counter, int count, Meaning::Range range) {
    counter = static_cast<int>(std::min<int64_t>(int64_t{counter} + count, static_cast<int64_t>(range.highest)));
}

bool isFull(int counter, Meaning::Range range) {
    return counter >= range.highest;
}

// The columns in the order of `Row` and of the wallets table. The constructor reads them by index,
// so a column that is moved or added must change there, in `row()`, in `write()` and in the table
// alike.
struct WalletColumn {
    const char* name;
    Meaning::Range range;
};
constexpr WalletColumn WALLET_COLUMNS[] = {
    {"tokens", TOKENS}, {"tees", TOKENS},      {"spins", HELD},   {"bonus_stars", BONUS_STARS}, {"unlock_bits", BITS},
    {"lives", LIVES},   {"next_life", MOMENT}, {"tickets", HELD}, {"next_ticket", MOMENT},
};

// An item that an inventory holds: a premium item of the catalogue, or a buff; the counters of the wallet are not.
bool isHeldItem(const Registry& registry, int itemId) {
    const auto& items = registry.catalog.premiumItems;
    const auto& buffs = registry.catalog.buffs.buff();
    // A ticket may be listed among the premium items, but it is counted in the wallet, so it must
    // not get an inventory row as well.
    return (itemId != ITEM_TICKET && std::ranges::find(items, itemId, &msg::PremiumItem::item_id) != items.end()) ||
           std::ranges::find(buffs, itemId, &msg::PerkBuff::id) != buffs.end();
}

// The lives that come by themselves, and that a new wallet has, as the settings give them to the game.
int livesGenerated(const Registry& registry) {
    return static_cast<int>(registry.settings().number("MaxLivesGenerated", LIVES_GENERATED));
}

} // namespace

// Wallet items get a prize type of their own, and everything else is an ITEM. A ticket is one of
// those: `grant()` hands it to `give()` by its item id, which puts it in the wallet.
msg::Prize makePrize(int itemId, int quantity, int reason) {
    msg::Prize prize;
    switch (itemId) {
    case ITEM_LIFE: prize.set_type(msg::Prize::LIVES); break;
    case ITEM_TOKENS: prize.set_type(msg::Prize::COINS); break;
    case ITEM_STAR: prize.set_type(msg::Prize::STAR); break;
    default: prize.set_type(msg::Prize::ITEM);
    }
    prize.set_item_id(itemId);
    prize.set_quantity(quantity);
    prize.set_reason(reason);
    return prize;
}

// The range that one prize of this item must lie in, or nothing when the game has no such item.
// Tokens are held to PRIZE here, not to the TOKENS that bounds the wallet. A sticker pack is
// accepted without being looked up in the catalogue.
std::optional<Meaning::Range> prizeRangeOf(const Registry& registry, int itemId) {
    switch (itemId) {
    case ITEM_TOKENS: return Meaning::PRIZE;
    case ITEM_LIFE: return LIVES;
    case ITEM_STAR: return BONUS_STARS;
    case ITEM_TICKET: return HELD;
    case ITEM_STICKER_PACK: return ITEMS;
    }
    const auto& items = registry.catalog.premiumItems;
    const auto& buffs = registry.catalog.buffs.buff();
    const bool known = std::ranges::find(items, itemId, &msg::PremiumItem::item_id) != items.end() ||
                       std::ranges::find(buffs, itemId, &msg::PerkBuff::id) != buffs.end();
    return known ? std::optional(ITEMS) : std::nullopt;
}

// Returns nothing when the prize can be paid, or else the words that say what is wrong with it.
// The type picks the range, and only for ITEM does the item id matter.
std::optional<std::string> faultOfPrize(const Registry& registry, const msg::Prize& prize) {
    const std::optional<Meaning::Range> range = [&]() -> std::optional<Meaning::Range> {
        switch (prize.type()) {
        case msg::Prize::COINS: return Meaning::PRIZE;
        case msg::Prize::TEES: return TOKENS;
        case msg::Prize::SPINS: return HELD;
        case msg::Prize::LIVES: return LIVES;
        case msg::Prize::STAR: return BONUS_STARS;
        case msg::Prize::ITEM: return prizeRangeOf(registry, prize.item_id());
        case msg::Prize::MULTIPLIER: return Meaning::WIN_FACTOR;
        }
        return std::nullopt;
    }();
    if (!range) return fmt::format("its prize is of item {}, which the game does not have", prize.item_id());
    // The lower end is put at 0 whatever the range says, so a prize of nothing passes and a
    // negative one does not.
    const Meaning::Range paid = {0, range->highest};
    if (paid.holds(prize.quantity())) return std::nullopt;
    return outsideOf("its prize", std::to_string(prize.quantity()), paid);
}

void Player::addTables(Registry& registry) {
    // `write()` fills wallets by position, so the column order counts. The inventory has one row
    // for each player and item, and keeps SQLite's rowid, by which damaged rows are deleted. The
    // `value` of a fact has no declared type, as it holds numbers and blobs alike.
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS wallets (
            player INTEGER PRIMARY KEY, tokens INTEGER, tees INTEGER, spins INTEGER, bonus_stars INTEGER,
            unlock_bits INTEGER, lives INTEGER, next_life INTEGER, tickets INTEGER, next_ticket INTEGER);
        CREATE TABLE IF NOT EXISTS inventory (
            player INTEGER, item INTEGER, quantity INTEGER NOT NULL, PRIMARY KEY (player, item));
        CREATE TABLE IF NOT EXISTS facts (player INTEGER, name TEXT, value, PRIMARY KEY (player, name)))");
}

// Without a row the player is new: the generated lives are set above, and `_stored` stays empty,
// which makes `save()` write the wallet even if nothing changes.
Player::Player(Call& call, int playerId)
    : id(playerId)
    , _call(call)
    , _lives(livesGenerated(call.registry)) {
    auto row = call.db.query("SELECT * FROM wallets WHERE player = ?", id);
    if (!row.executeStep()) return;
    // A count that a damage left beyond what it means is set aside, and the wallet has a new one's in its place.
    std::string faults;
    // Gives the column's number, or `fresh` when it is not a whole number within its range. Each
    // fault is appended, so several damaged columns are reported together and the sound ones keep
    // their values.
    const auto read = [&](const WalletColumn& column, int64_t fresh) {
        const SQLite::Column value = row.getColumn(column.name);
        if (const std::optional<int64_t> number = wholeWithin(value, column.range)) return *number;
        faults += (faults.empty() ? "" : "; ") + outsideOf(column.name, textOf(value), column.range);
        return fresh;
    };
    // The raw text of all columns, damaged ones included, taken from the row itself because the
    // fields below no longer show what was there.
    std::string kept;
    for (const WalletColumn& column : WALLET_COLUMNS) {
        kept += fmt::format("{}{}={}", kept.empty() ? "" : ", ", column.name, textOf(row.getColumn(column.name)));
    }
    _tokens = static_cast<int>(read(WALLET_COLUMNS[0], 0));
    tees = static_cast<int>(read(WALLET_COLUMNS[1], 0));
    spins = static_cast<int>(read(WALLET_COLUMNS[2], 0));
    bonusStars = static_cast<int>(read(WALLET_COLUMNS[3], 0));
    unlockBits = static_cast<uint32_t>(read(WALLET_COLUMNS[4], 0));
    _lives = static_cast<int>(read(WALLET_COLUMNS[5], livesGenerated(call.registry)));
    _nextLife = read(WALLET_COLUMNS[6], 0);
    _tickets = static_cast<int>(read(WALLET_COLUMNS[7], 0));
    _nextTicket = read(WALLET_COLUMNS[8], 0);
    // Needs `this->`, since the local `row` hides the method. `_stored` holds the repaired counts,
    // so `save()` sees no change from the repair alone; the write handed to `setAside` carries it.
    _stored = this->row();
    if (faults.empty()) return;
    // The wallet as it is read, a new account's count in place of each damaged one.
    setAside(call, "wallets", id, id, kept, fmt::format("the wallet of player {}", id), faults,
             [player = id, wallet = *_stored](Call& in) { write(in, player, wallet); });
}

// Static, and given the wallet by value in the repair above, so that it depends on no Player still
// being there. The tuple is spread over the nine places after the player, in table order.
void Player::write(Call& call, int playerId, const Row& wallet) {
    std::apply(
        [&](const auto&... counts) {
            call.db.run("REPLACE INTO wallets VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", playerId, counts...);
        },
        wallet);
}

Player::Row Player::row() const {
    return {_tokens, tees, spins, bonusStars, unlockBits, _lives, _nextLife, _tickets, _nextTicket};
}

// Deletes the inventory and the facts at once, but resets the wallet only in memory until
// `save()`. Facts whose names begin with `kept` stay: with "a." the fact "a.x" stays and "b" goes.
void Player::clear(const std::string& kept) {
    _call.db.run("DELETE FROM inventory WHERE player = ?", id);
    // The test for an empty `kept` is needed: a prefix of length 0 equals '' for every name, so
    // without it nothing would be deleted.
    _call.db.run("DELETE FROM facts WHERE player = ? AND (? = '' OR substr(name, 1, ?) != ?)", id, kept,
                 static_cast<int>(kept.size()), kept);
    _tokens = 0;
    tees = 0;
    spins = 0;
    bonusStars = 0;
    unlockBits = 0;
    _lives = livesGenerated(_call.registry);
    _nextLife = 0;
    _tickets = 0;
    _nextTicket = 0;
}

void Player::save() const {
    if (_stored != row()) write(_call, id, row());
}

bool Player::spendTokens(int price) {
    // A negative price is refused, as subtracting it would add tokens. On refusal the wallet is
    // unchanged.
    if (price < 0 || price > _tokens) return false;
    _tokens -= price;
    return true;
}

int Player::lifeCap() const {
    return livesGenerated(_call.registry) + (hasExtraLife() ? 1 : 0);
}

// Brings the lives up to `time` and returns them. `_lives` and `_nextLife` are only current after
// this, so the methods that change or report them call it first. `_nextLife` is 0 when no life is
// pending, which is so whenever the lives are at the cap or above.
int Player::lives(int64_t time) {
    const auto after = [this](int64_t start) { return start + _call.registry.lifePeriod(_call, id, start); };
    // A life further off than one period, which a clock set back leaves, comes one period from now.
    if ((_nextLife == 0 || _nextLife > after(time)) && _lives < lifeCap()) _nextLife = after(time);
    // Each life counts from the moment the one before was due, not from `time`, so nothing is lost
    // between calls. With a cap of 5, 3 lives, a period of 600 and the next due at 1000, time 1300
    // gives 4 lives and the next at 1600. At exactly 1600 the life has not come yet.
    for (; _lives < lifeCap() && time > _nextLife; ++_lives) _nextLife = after(_nextLife);
    if (_lives >= lifeCap()) _nextLife = 0;
    return _lives;
}

bool Player::takeLife(int64_t time) {
    if (lives(time) == 0) return false;
    --_lives;
    // Starts the wait when this life brought the count below the cap. A wait already running goes
    // on unchanged.
    lives(time);
    return true;
}

void Player::addLives(int count, int64_t time) {
    // Lives already due are counted before the gift, which could otherwise reach the cap and
    // cancel them. Given lives may pass the cap, up to the top of LIVES; the second call then ends
    // the wait.
    lives(time);
    addTo(_lives, std::max(count, 0), LIVES);
    lives(time);
}

void Player::hastenNextLife(int64_t time) {
    lives(_call.now);
    // Can only bring the life nearer, never put it off. With none pending `_nextLife` is 0 and
    // stays so. The life itself is added by the next call of `lives()`.
    _nextLife = std::min(_nextLife, time);
}

// Brings the tickets up to now, much as `lives()` does, but also cuts them to the limit, so none
// are held beyond it. With a limit of 3, 1 ticket, a period of 500 and the next due at 1000, now
// 1200 gives 2 tickets and the next at 1500.
int Player::tickets() {
    const TicketRules rules = _call.registry.ticketRules(_call);
    if (rules.period > 0) {
        if (_nextTicket == 0) _nextTicket = _call.now + rules.period;
        for (; _tickets < rules.limit && _nextTicket < _call.now; ++_tickets) _nextTicket += rules.period;
    }
    _tickets = std::min(_tickets, rules.limit);
    // No wait runs while the tickets are full or when they don't come by themselves. The next call
    // below the limit starts a whole period.
    if (_tickets == rules.limit || rules.period <= 0) _nextTicket = 0;
    return _tickets;
}

bool Player::takeTickets(int count) {
    // A negative count would add tickets, so it is refused.
    if (count < 0 || count > tickets()) return false;
    setTickets(_tickets - count);
    return true;
}

void Player::setTickets(int count) {
    // Settles the tickets due under the old count first; otherwise they would be added on top of
    // the new one. The second call cuts the new count to the limit and starts or ends the wait.
    tickets();
    _tickets = std::max(count, 0);
    tickets();
}

bool Player::hasExtraLife() const {
    return (unlockBits & EXTRA_LIFE_BIT) != 0;
}

void Player::unlockExtraLife() {
    // Settled under the old cap first. With 4 of 5 lives and the next long overdue, this makes 5
    // and ends the wait, so the sixth takes a period of its own; the overdue time would otherwise
    // pay for it too.
    lives(_call.now);
    unlockBits |= EXTRA_LIFE_BIT;
}

int Player::lastCourseUnlocked() const {
    return static_cast<int>(unlockBits >> COURSE_SHIFT & COURSE_MASK);
}

void Player::unlockCourse(int course) {
    // The old course is cleared first, as the bits would mix: 5 | 6 is 7. The new one replaces it
    // even when lower, and the mask keeps it out of the bits above 27.
    unlockBits &= ~(COURSE_MASK << COURSE_SHIFT);
    unlockBits |= (static_cast<uint32_t>(course) & COURSE_MASK) << COURSE_SHIFT;
}

// An item's count that a damage left beyond what a count of items means, or an item of a kind that the game does not
// have, counts for nothing, and is added to `damaged`, which the caller sets aside once it has read its rows.
std::optional<int> Player::soundItem(int64_t row, const SQLite::Column& item, const SQLite::Column& quantity,
                                     std::vector<DamagedItem>& damaged) const {
    const std::optional<int64_t> itemId = wholeWithin(item, Meaning::ID);
    const std::optional<int64_t> count = wholeWithin(quantity, ITEMS);
    const bool known = itemId && isHeldItem(_call.registry, static_cast<int>(*itemId));
    if (known && count) return static_cast<int>(*count);
    damaged.push_back({row, fmt::format("item={}, quantity={}", textOf(item), textOf(quantity)),
                       !itemId  ? outsideOf("item", textOf(item), Meaning::ID)
                       : !known ? fmt::format("item {}, which the game does not have", *itemId)
                                : outsideOf("quantity", textOf(quantity), ITEMS)});
    return std::nullopt;
}

void Player::setAsideItems(const std::vector<DamagedItem>& damaged) const {
    for (const DamagedItem& item : damaged) {
        // Deleted by rowid, since the item column may itself be what is damaged and could not be
        // relied on to find the row.
        setAside(_call, "inventory", item.row, id, item.kept, fmt::format("an item of player {}", id), item.fault,
                 [row = item.row](Call& in) { in.db.run("DELETE FROM inventory WHERE rowid = ?", row); });
    }
}

int Player::itemCount(int itemId) const {
    std::vector<DamagedItem> damaged;
    // The lambda ends the query before `setAsideItems` runs, so no statement is still reading the
    // row. An item without a row counts 0, and so does a damaged one.
    const std::optional<int> count = [&]() -> std::optional<int> {
        auto row =
            _call.db.query("SELECT rowid, item, quantity FROM inventory WHERE player = ? AND item = ?", id, itemId);
        if (!row.executeStep()) return 0;
        return soundItem(row.getColumn(0).getInt64(), row.getColumn(1), row.getColumn(2), damaged);
    }();
    setAsideItems(damaged);
    return count.value_or(0);
}

// True when at least one was held, even if fewer than `count`: using 5 of 2 leaves 0 and returns
// true. The row stays at 0, and a further use returns false.
bool Player::useItem(int itemId, int count) {
    return _call.db.run(
               "UPDATE inventory SET quantity = max(quantity - ?, 0) WHERE player = ? AND item = ? AND quantity > 0",
               count, id, itemId) > 0;
}

void Player::give(int itemId, int count) {
    if (count <= 0) return;
    switch (itemId) {
    case ITEM_LIFE: return addLives(count, _call.now);
    case ITEM_TOKENS: return addTo(_tokens, count, TOKENS);
    case ITEM_STAR: return addTo(bonusStars, count, BONUS_STARS);
    // `count` becomes the sum with the tickets held, and `setTickets` cuts it to the limit, so
    // those beyond are lost.
    case ITEM_TICKET: addTo(count, tickets(), HELD); return setTickets(count);
    }
    // The first taker that returns true has dealt with the item, and nothing goes into the
    // inventory. They are asked before the catalogue, so a taker may accept items that
    // `isHeldItem` does not know.
    for (const auto& take : _call.registry.itemTakers) {
        if (take(_call, *this, itemId, count)) return;
    }
    // An item that the game does not have would be set aside as it is read.
    if (!isHeldItem(_call.registry, itemId)) return;
    addTo(count, itemCount(itemId), ITEMS);
    _call.db.run("REPLACE INTO inventory VALUES (?, ?, ?)", id, itemId, count);
}

bool Player::hasRoomFor(int itemId) {
    switch (itemId) {
    // Measured against the most lives a wallet can hold, not against `lifeCap()`: a player with
    // all generated lives still has room for given ones. Tickets have room only below their limit.
    case ITEM_LIFE: return !isFull(lives(_call.now), LIVES);
    case ITEM_TOKENS: return !isFull(_tokens, TOKENS);
    case ITEM_STAR: return !isFull(bonusStars, BONUS_STARS);
    case ITEM_TICKET: return tickets() < _call.registry.ticketRules(_call).limit;
    }
    // What an item taker deals with is not counted here, and is taken to come.
    return !isFull(itemCount(itemId), ITEMS);
}

void Player::grant(const msg::Prize& prize) {
    switch (prize.type()) {
    case msg::Prize::COINS: return give(ITEM_TOKENS, prize.quantity());
    case msg::Prize::LIVES: return give(ITEM_LIFE, prize.quantity());
    case msg::Prize::STAR: return give(ITEM_STAR, prize.quantity());
    case msg::Prize::ITEM: return give(prize.item_id(), prize.quantity());
    // `addTo` keeps only the upper end, so a negative quantity is raised to 0 here; `give()` turns
    // such counts away itself. A type without a case, such as MULTIPLIER, changes nothing in the
    // wallet.
    case msg::Prize::TEES: return addTo(tees, std::max(prize.quantity(), 0), TOKENS);
    case msg::Prize::SPINS: return addTo(spins, std::max(prize.quantity(), 0), HELD);
    }
}

// A fact that a damage left beyond what it means is set aside, and reads as one that never was.
std::optional<int64_t> Player::number(const std::string& name) const {
    auto row = _call.db.query("SELECT value FROM facts WHERE player = ? AND name = ?", id, name);
    if (!row.executeStep() || row.isColumnNull(0)) return std::nullopt;
    const Meaning::Range range = ofFact(name);
    if (const std::optional<int64_t> number = wholeWithin(row.getColumn(0), range)) return number;
    const std::string kept = textOf(row.getColumn(0));
    setAside(_call, "facts", 0, id, fmt::format("{}={}", name, kept), fmt::format("the fact {} of player {}", name, id),
             outsideOf(name, kept, range), [player = id, name](Call& call) {
                 call.db.run("DELETE FROM facts WHERE player = ? AND name = ?", player, name);
             });
    return std::nullopt;
}

// Kept within what it means, so that a count at the top of its range stays there and is read again as it is.
void Player::setNumber(const std::string& name, int64_t value) {
    const Meaning::Range range = ofFact(name);
    _call.db.run("REPLACE INTO facts VALUES (?, ?, ?)", id, name,
                 std::clamp(value, static_cast<int64_t>(range.lowest), static_cast<int64_t>(range.highest)));
}

std::optional<std::string> Player::text(const std::string& name) const {
    return _call.db.text("SELECT value FROM facts WHERE player = ? AND name = ?", id, name);
}

// Shares its names with `setNumber` and `firstTime`: a player has one value for a name, and the
// later write replaces the earlier.
void Player::setText(const std::string& name, const std::string& value) {
    _call.db.run("REPLACE INTO facts VALUES (?, ?, ?)", id, name, Blob{value});
}

// True only for the call that inserts the fact, whose value is then the moment of that call. Any
// value already under the name makes it false, and `clear()` makes it true again unless the name
// is kept.
bool Player::firstTime(const std::string& name) {
    return _call.db.run("INSERT OR IGNORE INTO facts VALUES (?, ?, ?)", id, name, _call.now) > 0;
}

void Player::describe(msg::PlayerInfo& info) {
    info.set_coins(_tokens);
    info.set_tees(tees);
    info.set_spins(spins);
    info.set_bonus_stars(bonusStars);
    info.set_unlock_bits(static_cast<int32_t>(unlockBits));
    // `lives()` must run before `_nextLife` is read below, and `tickets()` before `_nextTicket`,
    // as they bring those moments up to date.
    info.set_lives(lives(_call.now));
    // The client reads 0 as no life pending.
    const int64_t wait = _nextLife == 0 ? 0 : std::max<int64_t>(_nextLife - _call.now, 1);
    // A time left, while the next ticket is sent as a moment. A life due exactly now has not come
    // yet, and its wait of 0 is sent as 1.
    info.set_timedelta_to_next_life(static_cast<double>(wait));
    info.set_tickets(tickets());
    if (_nextTicket != 0) info.set_next_ticket(static_cast<double>(_nextTicket));
    std::vector<DamagedItem> damaged;
    for (auto row = _call.db.query("SELECT rowid, item, quantity FROM inventory WHERE player = ? ORDER BY item", id);
         row.executeStep();) {
        const std::optional<int> count =
            soundItem(row.getColumn(0).getInt64(), row.getColumn(1), row.getColumn(2), damaged);
        if (!count) continue;
        msg::InventoryItem& item = *info.add_inventory();
        item.set_item_id(row.getColumn(1).getInt());
        item.set_quantity(*count);
    }
    // Runs once the loop has ended its query, so no row is deleted from a table that is still
    // being read.
    setAsideItems(damaged);
}

} // namespace server
