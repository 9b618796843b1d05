// What a bundle holds, what that is worth, and how both are shown.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <string>
#include <vector>

class InAppProduct;
class NewDialogModList;

namespace clips {
class MovieClip;
}
namespace msg {
class PerkBuff;
}

namespace BundleUtils {

struct Item {
    int id;
    int quantity;

    bool operator==(const Item&) const = default;
};
// Each item once, in the order in which the product first names it.
using Contents = std::vector<Item>;

// ---- Contents and value

Contents initProducts(const InAppProduct* product);
int quantityOf(const Contents& contents, int itemID);
bool isIAPTokenOnly(const InAppProduct* product);
// The product's bonus, if that is an instant buff; else null.
const msg::PerkBuff* instantBonus(const InAppProduct& product);
// The SKU up to its first "_", in capitals.
std::string family(const std::string& sku);

// The percentage saved over buying the items one by one, rounded down to a multiple of 5. Token prices and cents count
// as one unit. It is 0 when the value is nothing, or unknown.
int saving(const InAppProduct& bundle, const Contents& contents);
// The text of "BUNDLE_" + `name` + "_TAG" where the language has one, else the saving.
std::string valueTag(const std::string& name, const InAppProduct& bundle, const Contents& contents);

// ---- Pictures

// Fills a link_bundleChest.
void setupBundle(const clips::MovieClip& chest, const Contents& contents);
// Writes a line for each item into a group of link_bundleUpsellLineItem2, adding and removing lines as needed, and a
// last line for a bonus that comes with the items, whose badge would otherwise promise what the list lacks. The group
// shrinks to `maxHeight`, by default the height that it had, and keeps its middle.
void writeLines(clips::MovieClip& group, const Contents& contents, std::optional<double> maxHeight = {},
                const msg::PerkBuff* bonus = nullptr);
// For a layout's inst_bonus.
void showBonus(NewDialogModList& mods, const msg::PerkBuff& buff);

// ---- Around a purchase

// Holds the counts of the hole's store, so that they rise only as the cards land.
void setPauseStoreItems(const Contents& contents, bool pause);
// Ends the offer, and takes its entry out of the hole's store.
void withdrawOffer(const Callback<>& onComplete = {});
// Deals the contents from the middle of the screen.
void dispense(const Contents& contents, const Callback<>& onComplete);
void logPurchase(const std::string& sku, const std::string& location, bool success);

} // namespace BundleUtils
