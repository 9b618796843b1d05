// Purchases with money, and the offers that follow from them: the player's tier and the bundle on sale.
#include <openssl/crypto.h>

#include <algorithm>

#include "base/Digest.h"
#include "base/Json.h"
#include "messages/JsonRecords.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/receipts.pb.h"
#include "server/Call.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"
#include "server/features/Spending.h"
#include "server/features/Stickers.h"

namespace server {
namespace {

// Milliseconds, the unit of `call.now`. Being 64 bits wide, it makes the products with the hours
// from the rules 64 bits wide too.
constexpr int64_t HOUR = 60 * 60 * 1000;
constexpr const char* BUNDLES_BOUGHT = "store.bundlesBought";
// When the latest offer ends or ended, in milliseconds. It stays set after that, as the wait for
// the next offer counts from it; a player without one reads as 0.
constexpr const char* OFFER_END = "store.offerEnd";

// Adds to the shared catalog, so it runs once, at registration. The unlocks made here run from
// course 2 up to and including `lastCourse`: with 4, they are course-unlock-2, -3 and -4. They
// carry no `google_id`, so `productOf` passes over them and no receipt can name them.
void stock(Registry& registry, const Value& rules) {
    msg::StoreProducts extra;
    msg::fromValue(registry.readData("products.json"), extra);
    registry.catalog.products.MergeFrom(extra);
    const Value& unlocks = rules["courseUnlocks"];
    for (int course = 2; course <= unlocks["lastCourse"].asInt(); ++course) {
        msg::OtherStoreProduct& product = *registry.catalog.products.add_other_products();
        product.set_sku("course-unlock-" + std::to_string(course));
        product.set_token_price(unlocks["tokenPrice"].asInt());
    }
}

// ---- Offers

// Each bundle that is bought leads to the next; the last comes again.
const Value& nextBundle(Call& call, const Value& rules) {
    // With three bundles, 0, 1, 2 and 3 bought give the indexes 0, 1, 2 and 2. The rules must list
    // at least one bundle, as the unsigned size less one would wrap.
    const auto bought = static_cast<size_t>(call.player().number(BUNDLES_BOUGHT).value_or(0));
    return rules["bundles"].at(std::min(bought, rules["bundles"].size() - 1));
}

bool startOfferIfDue(Call& call, const Value& rules) {
    Player& player = call.player();
    // From the hole at which the game takes offers, as the settings give it to the game.
    const double firstHole =
        call.registry.settings().number("BundleOffersUnlockHole", rules["bundlesFromHole"].asInt());
    if (currentHole(call, player.id) < firstHole) return false;
    // This also refuses while an offer still runs, its end being ahead. With offers of 24 hours
    // and 48 between them, one begun at hour 0 ends at 24, and the next can begin from hour 72.
    if (call.now < player.number(OFFER_END).value_or(0) + rules["hoursBetweenOffers"].asInt() * HOUR) return false;
    player.setNumber(OFFER_END, call.now + rules["offerHours"].asInt() * HOUR);
    return true;
}

// Only reads what is kept: an offer must have been started or ended before this call for the reply
// to show it.
msg::SegmentReply segmentOf(Call& call, const Value& rules, bool offerIsNew = false) {
    Player& player = call.player();
    const auto orders =
        static_cast<int>(call.db.number("SELECT COUNT(*) FROM orders WHERE player = ?", player.id).value_or(0));
    msg::SegmentReply segment;
    segment.set_hole(currentHole(call, player.id));
    segment.set_purchaser(orders > 0 ? 1 : 0);
    // The number of orders serves as the store's tier, capped at the last one. A player without
    // orders who has reached `tiersFromHole` gets 0; one before that hole gets the single offer.
    const bool tiered = orders > 0 || segment.hole() >= rules["tiersFromHole"].asInt();
    segment.set_store(tiered ? std::min<int>(orders, msg::SegmentReply::MULTI_OFFER_SEGMENT_4)
                             : int{msg::SegmentReply::SINGLE_OFFER});
    segment.set_bundle(msg::SegmentReply::NO_BUNDLE);

    // The end itself is outside the offer, so that setting it to `call.now`, as `redeem` does,
    // takes the bundle off sale in the same reply.
    if (const int64_t end = player.number(OFFER_END).value_or(0); call.now < end) {
        const Value& bundle = nextBundle(call, rules);
        segment.set_bundle(bundle["tier"].asInt());
        msg::BundleInfo& info = *segment.mutable_bundle_info();
        info.set_bundle_segment_id(segment.bundle());
        info.set_bundle_segment_group(0);
        info.set_bundle_offer_sku(bundle["sku"].asString());
        info.set_bundle_offer_expiration(static_cast<double>(end));
        info.set_new_bundle_available(offerIsNew);
    }
    return segment;
}

// ---- Receipts

// Each file of receipt-keys/ holds the key of a billing service that the server trusts.
bool isSigned(const Call& call, const msg::GoogleProductPurchased& report) {
    const std::filesystem::path& folder = call.registry.options.dataFolder;
    if (folder.empty()) return false;
    // With the error code, a folder that is missing gives an empty listing instead of throwing,
    // and so no receipt is accepted.
    std::error_code noKeys;
    for (const auto& file : std::filesystem::directory_iterator(folder / "receipt-keys", noKeys)) {
        const std::string key = readFile(file.path()).value_or("");
        // An unreadable file counts as an empty one. Neither may serve as a key, since anyone can
        // sign with an empty key.
        if (key.empty()) continue;
        const std::string expected = Digest::signatureHex(report.data(), key);
        const std::string& given = report.signature();
        // `CRYPTO_memcmp` reads the same length from both, so the sizes must match first. Its time
        // does not tell how many bytes agree.
        if (given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0)
            return true;
    }
    return false;
}

const msg::OtherStoreProduct& productOf(const Call& call, const std::string& vendorId) {
    for (const msg::OtherStoreProduct& product : call.registry.catalog.products.other_products()) {
        // An unset `google_id` reads as its default, which must not match a receipt without a
        // product.
        if (product.has_google_id() && product.google_id() == vendorId) return product;
    }
    throw Refusal(msg::ErrorReply::INVALID_DATA, "Unknown product");
}

// Only the signed data counts. A repeat is answered like the first report, or the client would never consume it.
msg::GetPlayerInfoReply redeem(Call& call, const msg::GoogleProductPurchased& report, const Value& rules) {
    if (!isSigned(call, report)) throw Refusal(msg::ErrorReply::INVALID_DATA, "The receipt is not genuine");
    const Value receipt = Json::parse(report.data()).value_or(Value());
    // Looked up before the order is recorded: an unknown product throws here, and the same receipt
    // can still be redeemed once the product is stocked.
    const msg::OtherStoreProduct& product = productOf(call, receipt["productId"].asString());
    Player& player = call.player();
    // The order's id alone is the key, so a receipt delivers once, whichever player reports it
    // again: the ignored insert changes no row.
    if (call.db.run("INSERT OR IGNORE INTO orders VALUES (?, ?, ?, ?)", receipt["orderId"].asString(), player.id,
                    product.sku(), call.now) > 0) {
        deliver(call, product, call.now);
        // Must be settled before the count below goes up, after which `nextBundle` would give the
        // following bundle.
        const bool isBundle = product.sku() == nextBundle(call, rules)["sku"].asString();
        awardStickersForPurchase(call, product.quantity(), isBundle);
        if (isBundle) {
            player.setNumber(BUNDLES_BOUGHT, player.number(BUNDLES_BOUGHT).value_or(0) + 1);
            // Ends the offer now, and the wait for the next one starts from the purchase.
            player.setNumber(OFFER_END, call.now);
        }
    }
    msg::GetPlayerInfoReply reply;
    *reply.mutable_segment_data() = segmentOf(call, rules);
    *reply.mutable_player_info() = playerInfo(call);
    return reply;
}

} // namespace

void addStore(Registry& registry) {
    // The handlers below each capture a copy, as they outlive this local.
    const Value rules = registry.readData("store.json");
    stock(registry, rules);
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS orders (id TEXT PRIMARY KEY, player INTEGER, sku TEXT, time INTEGER);
        CREATE INDEX IF NOT EXISTS orders_by_player ON orders (player))");
    registry.handle<msg::GoogleProductPurchased>(
        [rules](Call& call, const msg::GoogleProductPurchased& report) { return redeem(call, report, rules); });
    registry.onGameData.add(
        [rules](Call& call, msg::GetGameDataReply& reply) { *reply.mutable_segment_data() = segmentOf(call, rules); });
    // An offer starts with a win that the player is there to see.
    registry.onGameEnd.add([rules](Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply& reply) {
        // `startOfferIfDue` comes last because it stores the new offer: a lost or offline game
        // must not reach it.
        const bool offerIsNew = end.stars() > 0 && !game.offline && startOfferIfDue(call, rules);
        *reply.mutable_segment_data() = segmentOf(call, rules, offerIsNew);
    });
}

} // namespace server
