// Commands that spend the player's tokens, and that check what was bought with money.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "drive/session/Scene.h"
#include "drive/session/SignedIn.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Files.h"
#include "platform/services/BillingLedger.h"
#include "server/Database.h"

#include <fmt/format.h>

namespace drive {
namespace {

constexpr double PATIENCE_SECONDS = 60;

// Every order that the device's billing made reaches the server once: the device is left owning none that the game
// has not consumed, and the server holds just as many orders for the player.
void expectOrders(Session& session, const Arguments& arguments) {
    const int64_t count = arguments.whole(0, Meaning::FEW);
    if (!session.waitUntil([] { return platform::BillingLedger::owned().empty(); }, PATIENCE_SECONDS))
        throw Failure(fmt::format("{} orders wait to be consumed", platform::BillingLedger::owned().size()));
    const int64_t player = signedInPlayer(session);
    server::Database database(arguments.size() > 1 ? platform::Path(arguments.text(1))
                                                   : platform::Files::dataDir() / "server");
    const int64_t held = database.number("SELECT count(*) FROM orders WHERE player = ?", player).value_or(0);
    if (held != count) throw Failure(fmt::format("the server holds {} orders, not {}", held, count));
}

// As a player on a bad network: buys the product, again when the store could not get as far as the checkout, and
// pays once the checkout shows.
void payFor(Session& session, const Arguments& arguments) {
    constexpr int TRIES = 5;
    constexpr double CHECKOUT_SECONDS = 20;
    const std::string& sku = arguments.text(0);
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        InAppPurchase::buyProduct(sku);
        std::optional<Point> pay;
        session.waitUntil(
            [&] {
                const Scene scene;
                const Element* button = scene.find("billingSheet>inst_buy");
                pay = button ? scene.tapPoint(*button) : std::nullopt;
                return pay.has_value();
            },
            CHECKOUT_SECONDS);
        if (pay) return session.tap(*pay);
        DialogBase::closeAll();
        session.wait(2);
    }
    throw Failure("the checkout never shows");
}

const Command buy("buy SKU", "Buys a product as its store would, without opening that store",
                  [](Session&, const Arguments& arguments) { InAppPurchase::buyProduct(arguments.text(0)); });
const Command pay("pay-for SKU", "Buys a product with money, again until its checkout shows, and pays", &payFor);
const Command orders("expect-orders COUNT [SERVER_DATA_DIR]",
                     "Fails unless every order paid for is consumed, and the server holds that many for the player",
                     &expectOrders);

} // namespace
} // namespace drive
