// Token purchases and used items. Lives come with the purchase that paid for them, so `lives_escrow` adds none.
#include "server/features/Spending.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/Log.h"
#include "messages/Codec.h"
#include "messages/ProductUse.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "server/Call.h"
#include "server/Game.h"
#include "server/features/Results.h"

namespace server {
namespace {

using Purchases = google::protobuf::RepeatedPtrField<msg::TokenProductPurchase>;
using ItemIds = google::protobuf::RepeatedField<int32_t>;

constexpr std::string_view LIVES_FILL = "lives-fill";
constexpr std::string_view LIVES_UNLOCK = "lives-unlock";
constexpr std::string_view TICKETS_REFILL = "tickets-refill";
constexpr std::string_view COURSE_UNLOCK = "course-unlock-";
constexpr const char* UNCONFIRMED_USES = "spending.unconfirmed";
// A course bought at the gate that a win still on the device leads to, and when it was reported.
constexpr const char* HELD_COURSE = "spending.heldCourse";
constexpr const char* HELD_COURSE_SINCE = "spending.heldCourseSince";
// Products bought before the player's stage on the server came to them, each with its date, and when the last was
// reported: a GetGameData record that lists them.
constexpr const char* HELD_PRODUCTS = "spending.heldProducts";
constexpr const char* HELD_PRODUCTS_SINCE = "spending.heldProductsSince";
// The device syncs its games as soon as it has its data: a held course or product is sold by those games alone.
constexpr int64_t HELD_COURSE_MS = 10 * 60'000;
// As many as one report brings.
constexpr int MOST_HELD_PRODUCTS = 100;
// The digits of a time in milliseconds, for thousands of years.
constexpr size_t LONGEST_DATE = 16;

// The course that a SKU unlocks, or 0 for a product of another kind.
int courseOf(const std::string& sku) {
    if (!sku.starts_with(COURSE_UNLOCK)) return 0;
    int course = 0;
    std::from_chars(sku.data() + COURSE_UNLOCK.size(), sku.data() + sku.size(), course);
    return course;
}

// The game sells a course only at the star gate that stands at the player's current hole, the one hole of its course
// that the map lets the player come to: a later one is not open yet, and an earlier gate has been passed. One whose
// stars have reached the gate meanwhile is open, and so gives nothing (`wouldGive`).
bool isOnSale(Call& call, int course) {
    const int hole = currentHole(call, call.player().id);
    return course > call.player().lastCourseUnlocked() && kindOfHole(hole) == HoleKind::Progression &&
           (hole - 1) / HOLES_PER_COURSE + 1 == course && call.registry.unlockStars(hole) > 0;
}

// A device reports what it bought when it asks for its data, and syncs the games that it played away after: one that
// won the last hole of a course there, and bought the next course at its gate, comes to that gate only once the sync
// arrives. The course after the current hole's is held until then.
bool mayBeOnSaleAfterSync(Call& call, int course) {
    const int hole = currentHole(call, call.player().id);
    return course > call.player().lastCourseUnlocked() && kindOfHole(hole) == HoleKind::Progression &&
           (hole - 1) / HOLES_PER_COURSE + 2 == course;
}

// The gate before a course asks for the total of stars that the game showed the player: its hole settings, as the
// server's settings change them.
int gateStars(Call& call, int course) {
    return course <= 1 ? 0 : call.registry.unlockStars((course - 1) * HOLES_PER_COURSE + 1);
}

// The game makes up the stars that the gate lacked when it opens it, and so does this, so that they last.
void unlockCourse(Call& call, int course) {
    Player& player = call.player();
    if (course <= player.lastCourseUnlocked()) return;
    const int missing = std::max(0, gateStars(call, course) - totalStars(call, player.id));
    player.unlockCourse(course);
    if (missing > 0) player.give(ITEM_STAR, missing);
}

// The items of a product that is not sold by its SKU, each with its count: its own list, or else the premium item of
// its name. A count is never below 1.
std::vector<std::pair<int, int>> itemsOf(Call& call, const msg::OtherStoreProduct& product) {
    std::vector<int> ids(product.item_ids().begin(), product.item_ids().end());
    const msg::PremiumItem* namesake = call.registry.catalog.itemOfProduct(product.sku());
    if (ids.empty() && namesake) ids.push_back(namesake->item_id());
    std::vector<std::pair<int, int>> items;
    for (int index = 0; index < std::ssize(ids); ++index) {
        const int each = index < product.quantities_size() ? std::max(product.quantities(index), 1) : 1;
        const int64_t count = int64_t{each} * std::max(product.quantity(), 1);
        items.emplace_back(ids[static_cast<size_t>(index)],
                           static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max())));
    }
    return items;
}

// Whether the course's first hole is open to the player already: bought, passed, or its gate met by the stars.
bool isOpen(Call& call, int course) {
    return course <= call.player().lastCourseUnlocked() ||
           furthestOpenHole(call, call.player().id) > (course - 1) * HOLES_PER_COURSE;
}

// Where the player stands, as the game that sold the product works it out: the current hole, the hole at which the game
// settings that the server gives open the store, and the tournaments' first hole.
msg::Stage stageOf(Call& call) {
    return {.hole = currentHole(call, call.player().id),
            .storeHole = static_cast<int>(call.registry.settings().number("StoreUnlockHole", msg::STORE_OPENING_HOLE)),
            .tournamentHole = call.registry.ticketRules(call).firstHole};
}

// Whether the player can use what the product holds where they stand now, by the rule that the game offers it by.
bool isOfUse(Call& call, const msg::OtherStoreProduct& product) {
    std::vector<const msg::PremiumItem*> items;
    for (const int id : product.item_ids()) items.push_back(call.registry.catalog.item(id));
    if (product.item_ids().empty()) items.push_back(call.registry.catalog.itemOfProduct(product.sku()));
    return msg::isOfUse(stageOf(call), items);
}

int priceOf(Call& call, const msg::OtherStoreProduct& product) {
    return product.sku() == TICKETS_REFILL ? call.registry.ticketRules(call).refillCost : product.token_price();
}

// Sells it, once, when the player can pay for it and it gives something.
bool sell(Call& call, const msg::OtherStoreProduct& product, const std::string& fact, int64_t time) {
    Player& player = call.player();
    const int price = priceOf(call, product);
    if (price <= 0 || price > player.tokens() || player.number(fact) || !wouldGive(call, product, time) ||
        !player.spendTokens(price))
        return false;
    player.firstTime(fact);
    deliver(call, product, time);
    return true;
}

msg::GetGameData heldProducts(Call& call) {
    msg::GetGameData held;
    try {
        held = msg::decode<msg::GetGameData>(call.player().text(HELD_PRODUCTS).value_or(""));
    } catch (const msg::CodecError& error) {
        // A damage that the database did not see: what it held is not sold.
        call.warn("Server could not read a player's held products",
                  "Server could not read the held products of player " + std::to_string(call.player().id) + ": " +
                      error.what());
    }
    return held;
}

// A device reports what it bought when it asks for its data, and syncs the games that it played away after: a product
// that it sold at a stage that those games reach comes before the server knows of them. It is held until then.
void holdProducts(Call& call, const std::vector<const msg::TokenProductPurchase*>& purchases) {
    if (purchases.empty()) return;
    msg::GetGameData held = heldProducts(call);
    for (const msg::TokenProductPurchase* purchase : purchases) {
        const auto same = [purchase](const msg::TokenProductPurchase& other) {
            return other.date() == purchase->date() && other.sku() == purchase->sku();
        };
        if (std::ranges::none_of(held.purchases(), same)) *held.add_purchases() = *purchase;
    }
    auto& kept = *held.mutable_purchases();
    if (kept.size() > MOST_HELD_PRODUCTS) kept.DeleteSubrange(0, kept.size() - MOST_HELD_PRODUCTS);
    call.player().setText(HELD_PRODUCTS, msg::encode(held));
    call.player().setNumber(HELD_PRODUCTS_SINCE, call.now);
}

// After a result: sells each held product that the player can use now, and forgets them all ten minutes on.
void applyHeldProducts(Call& call, int64_t time) {
    Player& player = call.player();
    if (player.text(HELD_PRODUCTS).value_or("").empty()) return;
    const int64_t since = player.number(HELD_PRODUCTS_SINCE).value_or(0);
    msg::GetGameData left;
    if (call.now >= since && call.now - since <= HELD_COURSE_MS) {
        const msg::GetGameData held = heldProducts(call);
        for (const msg::TokenProductPurchase& purchase : held.purchases()) {
            const msg::OtherStoreProduct* product = call.registry.catalog.product(purchase.sku());
            if (!product) continue;
            if (!isOfUse(call, *product)) {
                *left.add_purchases() = purchase;
                continue;
            }
            sell(call, *product, "purchase:" + purchase.date() + ":" + purchase.sku(), time);
        }
    }
    player.setText(HELD_PRODUCTS, left.purchases().empty() ? "" : msg::encode(left));
}

// The device dates a purchase by the server's clock in milliseconds, in decimal digits.
bool isDate(const std::string& date) {
    return !date.empty() && date.size() <= LONGEST_DATE &&
           std::ranges::all_of(date, [](char digit) { return digit >= '0' && digit <= '9'; });
}

// The time of a purchase tells it from every other. Only one that was paid is kept, so that a repeat of it pays
// nothing, and one that was not leaves nothing behind however many come.
void applyPurchases(Call& call, const Purchases& purchases, int64_t time) {
    Player& player = call.player();
    std::string declined;
    std::vector<const msg::TokenProductPurchase*> held;
    for (const msg::TokenProductPurchase& purchase : purchases) {
        const msg::OtherStoreProduct* product = call.registry.catalog.product(purchase.sku());
        const std::string fact = "purchase:" + purchase.date() + ":" + purchase.sku();
        if (!product || player.number(fact)) continue;
        const bool dated = isDate(purchase.date()) && priceOf(call, *product) > 0;
        const int course = courseOf(product->sku());
        const bool onSale = course == 0 || isOnSale(call, course);
        const bool ofUse = isOfUse(call, *product);
        // Asked only of what could be paid for, as the lives at the report's time are worked out for it.
        if (onSale && ofUse && dated && sell(call, *product, fact, time)) continue;
        if (!onSale && dated && mayBeOnSaleAfterSync(call, course)) {
            player.setText(HELD_COURSE, purchase.date() + ":" + product->sku());
            player.setNumber(HELD_COURSE_SINCE, call.now);
        } else if (onSale && !ofUse && dated) {
            held.push_back(&purchase);
        } else if (declined.empty()) {
            declined = product->sku();
        }
    }
    holdProducts(call, held);
    // Once a request, however many it brings.
    if (!declined.empty()) Log::info("Server declined the token purchase of " + declined);
}

// The client forgets the uses that it listed in GetGameData only when the reply arrives, and nothing says whether it
// did. So a next report that lists them all again is taken to repeat them; the doubt goes to the player.
void applyUses(Call& call, const ItemIds& reported) {
    Player& player = call.player();
    msg::GetGameData earlier;
    try {
        earlier = msg::decode<msg::GetGameData>(player.text(UNCONFIRMED_USES).value_or(""));
    } catch (const msg::CodecError& error) {
        // A damage that the database did not see: the uses that it held are taken as confirmed, and no report of the
        // player's is held up by it.
        call.warn("Server could not read a player's unconfirmed uses",
                  "Server could not read the unconfirmed uses of player " + std::to_string(player.id) + ": " +
                      error.what());
    }
    const std::multiset<int> counted(earlier.items_used().begin(), earlier.items_used().end());
    std::multiset<int> uses(reported.begin(), reported.end());
    if (std::ranges::includes(uses, counted)) {
        for (const int item : counted) uses.erase(uses.find(item));
    }
    for (auto item = uses.begin(); item != uses.end(); item = uses.upper_bound(*item)) {
        player.useItem(*item, static_cast<int>(uses.count(*item)));
    }
    player.setText(UNCONFIRMED_USES, "");
}

} // namespace

void applySpending(Call& call, const msg::GetGameData& report) {
    applyPurchases(call, report.purchases(), call.now);
    applyUses(call, report.items_used());

    msg::GetGameData unconfirmed;
    *unconfirmed.mutable_items_used() = report.items_used();
    call.player().setText(UNCONFIRMED_USES, msg::encode(unconfirmed));
}

void applySpending(Call& call, const msg::GameStart& report, int64_t time) {
    applyPurchases(call, report.purchases(), time);
    applyUses(call, report.items_used());
}

void applySpending(Call& call, const msg::GameEnd& report, int64_t time) {
    applyPurchases(call, report.purchases(), time);
    applyUses(call, report.items_purchased());
}

void applyHeldPurchases(Call& call, int64_t time) {
    applyHeldProducts(call, time);
    Player& player = call.player();
    const std::string held = player.text(HELD_COURSE).value_or("");
    if (held.empty()) return;
    const int64_t since = player.number(HELD_COURSE_SINCE).value_or(0);
    const size_t colon = held.find(':');
    const std::string sku = colon == std::string::npos ? "" : held.substr(colon + 1);
    const msg::OtherStoreProduct* product = call.registry.catalog.product(sku);
    const bool inTime = call.now >= since && call.now - since <= HELD_COURSE_MS;
    if (inTime && product && !isOnSale(call, courseOf(sku))) return;
    player.setText(HELD_COURSE, "");
    if (inTime && product) sell(call, *product, "purchase:" + held, time);
}

void deliver(Call& call, const msg::OtherStoreProduct& product, int64_t time) {
    Player& player = call.player();
    const std::string& sku = product.sku();
    if (sku == LIVES_FILL) {
        player.addLives(player.lifeCap() - player.lives(time), time);
    } else if (sku == LIVES_UNLOCK) {
        player.unlockExtraLife();
    } else if (sku == TICKETS_REFILL) {
        player.setTickets(call.registry.ticketRules(call).limit);
    } else if (const int course = courseOf(sku)) {
        unlockCourse(call, course);
    } else {
        for (const auto& [item, count] : itemsOf(call, product)) player.give(item, count);
    }
    if (product.has_bonus_item() && product.bonus_quantity() > 0) player.give(product.bonus_item(), 1);
}

bool wouldGive(Call& call, const msg::OtherStoreProduct& product, int64_t time) {
    Player& player = call.player();
    const std::string& sku = product.sku();
    if (product.has_bonus_item() && product.bonus_quantity() > 0 && player.hasRoomFor(product.bonus_item()))
        return true;
    if (sku == LIVES_FILL) return player.lives(time) < player.lifeCap();
    if (sku == LIVES_UNLOCK) return !player.hasExtraLife();
    if (sku == TICKETS_REFILL) return player.tickets() < call.registry.ticketRules(call).limit;
    if (const int course = courseOf(sku)) return !isOpen(call, course);
    return std::ranges::any_of(itemsOf(call, product), [&player](const auto& item) {
        return item.second > 0 && player.hasRoomFor(item.first);
    });
}

} // namespace server
