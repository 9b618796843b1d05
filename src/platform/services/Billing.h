// The app store's billing service. The desktop has none: this stand-in quotes the list prices, in dollars, asks on a
// sheet of its own, and charges nothing.
#pragma once

#include "base/EventDispatcher.h"

#include <cstdint>
#include <map>

namespace platform {

// Every answer is an event, on a later turn of the loop.
class Billing : public EventDispatcher {
public:
    static constexpr double MICROS_PER_UNIT = 1'000'000;

    struct Listing {
        std::string vendorID;
        // Decimal. A real store knows its own prices; the stand-in leaves out a listing that has none.
        std::string listPrice;
    };

    struct ItemDetails {
        std::string vendorID;
        std::string localizedPrice;
        int64_t priceMicros = 0;
        std::string title;
        std::string description;
        std::string currency;
    };

    struct Failure {
        int errorID = 0;
        std::string text;
        // Of a purchase that failed.
        std::string vendorID{};
    };

    // Owned until it is consumed. `data` and `signature` together are worth what was paid: keep them out of logs.
    struct Purchase {
        std::string vendorID;
        std::string orderID;
        std::string data;
        std::string signature;
    };

    static constexpr int ERROR_SERVICE_UNAVAILABLE = 2;
    static constexpr int ERROR_ITEM_UNAVAILABLE = 4;
    static constexpr int ERROR_FATAL = 6;
    static constexpr int ERROR_ALREADY_OWNED = 7;
    static constexpr int ERROR_NOT_OWNED = 8;
    static constexpr int ERROR_BAD_RESPONSE = -1002;
    static constexpr int ERROR_CANCELLED = -1005;

    using ItemDetailsEvent = DataEvent<std::vector<ItemDetails>>;
    using FailureEvent = DataEvent<Failure>;
    using PurchasesEvent = DataEvent<std::vector<Purchase>>;
    // Carries the vendor id.
    using ConsumedEvent = DataEvent<std::string>;

    static constexpr const char* SERVICE_READY = "serviceReady";
    static constexpr const char* SERVICE_NOT_SUPPORTED = "serviceNotSupported";
    static constexpr const char* ITEM_DETAILS_LOADED = "itemDetailsLoaded";
    static constexpr const char* ITEM_DETAILS_FAILED = "itemDetailsFailed";
    static constexpr const char* PURCHASE_SUCCEEDED = "purchaseSucceeded";
    static constexpr const char* PURCHASE_FAILED = "purchaseFailed";
    static constexpr const char* INVENTORY_LOADED = "inventoryLoaded";
    static constexpr const char* INVENTORY_FAILED = "inventoryFailed";
    static constexpr const char* CONSUME_SUCCEEDED = "consumeSucceeded";
    static constexpr const char* CONSUME_FAILED = "consumeFailed";

    // What goes wrong, for tests. A late service is ready at the first `start` after the fault has been lifted.
    enum class Fault {
        None,
        NoBilling,
        RefusesToStart,
        DetailsFail,
        StartsLate,
        PurchaseFails,
        NeverAnswers,
        ConsumeFails
    };
    static Fault& fault;

    static bool isSupported() { return fault != Fault::NoBilling; }
    static Billing& service();

    void start();
    bool isRunning() const { return _running; }
    void loadItemDetails(const std::vector<Listing>& listings);
    void purchase(const std::string& vendorID);
    // Answers come in the order of the calls.
    void loadInventory();
    void consume(const std::string& vendorID);

private:
    void onSheetClosed(const std::string& vendorID, bool confirmed);
    void fail(const char* type, const Failure& failure);

    bool _running = false;
    bool _sheetOpen = false;
    std::map<std::string, std::string> _quotedPrices;
};

} // namespace platform
