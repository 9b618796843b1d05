// One product of the store. It is paid with tokens when it has a token price, else with money.
#pragma once

#include "base/Ref.h"

#include <string>
#include <vector>

namespace msg {
class CoinsStoreProduct;
class OtherStoreProduct;
class SpinStoreProduct;
class TeesStoreProduct;
} // namespace msg

class InAppProduct : public RefCounted {
public:
    static constexpr const char* SKU_TICKETS_REFILL = "tickets-refill";

    explicit InAppProduct(std::string sku);

    // Take over a server's record. What the billing service has told stays, apart from `price`.
    void update(const msg::CoinsStoreProduct& source);
    void update(const msg::OtherStoreProduct& source);
    void update(const msg::TeesStoreProduct& source);
    void update(const msg::SpinStoreProduct& source);

    // That of the ticket refill is set by the current tournament event.
    int tokenPrice() const;
    int priceInCents() const;
    // As the player reads it; "Not Available" until the billing service has named it.
    const std::string& localizedPrice() const { return _localizedPrice; }
    // As a label shows it: the currency's sign in the narrowest form that the game's language has for it, so that a
    // price fits its button at the size of its neighbours ("49,99 $" for the store's "49,99 $US").
    std::string shownPrice() const;
    void setLocalizedPrice(std::string text);
    bool isPriceAvailable() const;

    // A buff that comes with the product.
    bool hasBonusItem() const { return _bonusItem >= 0 && _bonusQuantity > 0; }
    int bonusItem() const { return _bonusItem; }
    int bonusQuantity() const { return _bonusQuantity; }

    const std::string SKU;
    // The id at the billing service; empty for none.
    std::string VendorID;
    std::string title;
    // Decimal, in the currency's main unit.
    std::string price = "0";
    std::string currency;
    std::string description;
    // The tokens of a token pack, or the size of any other pack; 0 for none.
    int quantity = 0;
    std::vector<int> itemIDs;
    // Parallel to itemIDs, and may be shorter.
    std::vector<int> quantities;
    // Price and id in the web store.
    std::string fbPrice = "0";
    std::string fbId;

private:
    template <class Record>
    void updateShared(const Record& source, int tokenPrice);

    std::string _localizedPrice;
    int _tokenPrice = 0;
    int _bonusItem = -1;
    int _bonusQuantity = 0;
};
