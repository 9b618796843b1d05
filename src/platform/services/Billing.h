// The app store's billing service. The desktop has none: this stand-in quotes the list prices, in dollars.
#pragma once

#include "base/EventDispatcher.h"

#include <cstdint>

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
    };

    using ItemDetailsEvent = DataEvent<std::vector<ItemDetails>>;
    using FailureEvent = DataEvent<Failure>;

    static constexpr const char* SERVICE_READY = "serviceReady";
    static constexpr const char* SERVICE_NOT_SUPPORTED = "serviceNotSupported";
    static constexpr const char* ITEM_DETAILS_LOADED = "itemDetailsLoaded";
    static constexpr const char* ITEM_DETAILS_FAILED = "itemDetailsFailed";

    // What goes wrong, for tests.
    enum class Fault { None, NoBilling, RefusesToStart, DetailsFail };
    static inline Fault fault = Fault::None;

    static bool isSupported() { return fault != Fault::NoBilling; }
    static Billing& service();

    void start();
    bool isRunning() const { return _running; }
    void loadItemDetails(const std::vector<Listing>& listings);

private:
    bool _running = false;
};

} // namespace platform
