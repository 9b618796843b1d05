// Commands that spend the player's tokens.
#include "drive/Script.h"
#include "pelmo/model/products/InAppPurchase.h"

namespace drive {
namespace {

const Command buy("buy SKU", "Buys a product as its store would, without opening that store",
                  [](Session&, const Arguments& arguments) { InAppPurchase::buyProduct(arguments.text(0)); });

} // namespace
} // namespace drive
