// Buying with money. Every purchase that the billing service reports is delivered, but only the events of the running
// purchase decide its outcome.
#include "pelmo/screens/store/purchase/MoneyPurchase.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/store/purchase/GopherSign.h"
#include "pelmo/screens/store/purchase/PurchaseReport.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/Clock.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <deque>
#include <set>

using platform::Billing;

namespace MoneyPurchase {
namespace {

constexpr double MIN_CONNECTING_SECONDS = 1;
constexpr double SHORTEST_WAIT_SECONDS = 0.05;
constexpr double STATUS_SECONDS = 1.5;
constexpr double NO_STORE_SECONDS = 5;
// How often a step that waits for the game's return looks again.
constexpr double AWAY_CHECK_SECONDS = 0.1;

// Purchases are numbered from 1.
using Attempt = int;
constexpr Attempt NOBODY = 0;

struct State {
    Attempt running = NOBODY;
    Attempt lastAttempt = NOBODY;
    // Of the running purchase, from when it is handed to the service.
    std::optional<std::string> vendorID;
    // Who asked for each inventory that is still to come, oldest first.
    std::deque<Attempt> inventoryAskers;

    Callback<bool> CurrPurchase;
    // Waits for the service to start.
    Ref<InAppProduct> PendingPurchase;
    bool TransactionSuccess = false;
    bool UseGopherSign = false;
    std::string SaleInterstitial;
    // In milliseconds of the monotonic clock.
    double TimeGopherSignShown = 0;
    bool ShouldClearUnverifiedPurchases = false;
    bool googlePurchaseInProgress = false;
    // Of the running purchase, the timed step that it waits for, if any.
    void (*pending)() = nullptr;
    // The orders whose report went unanswered while their purchase ran, and have been asked about once again.
    std::set<std::string> askedAgain;
    Subscription clocksCleared;
};

State& state() {
    return immortal<State>();
}

bool isRunning(Attempt attempt) {
    return attempt != NOBODY && attempt == state().running;
}

Attempt attemptAt(const std::string& vendorID) {
    return state().vendorID == vendorID ? state().running : NOBODY;
}

// ---- The end of a purchase

void showPurchaseStatus();
void removeGopherSign();
void onTransactionTimeout();

// Every timer of a purchase runs on the realtime clock. Input is off until the purchase ends, so a purchase that
// began under a hole's pause dialog, or ends while the game is away and comes back to one, must not wait for the game
// clock: that clock is stopped by the dialog, which nobody could close.
void cancelTimers() {
    state().pending = nullptr;
    for (const Callback<>& step :
         {Callback<>(&onTransactionTimeout), Callback<>(&showPurchaseStatus), Callback<>(&removeGopherSign)}) {
        TimeMan::cancelCall(step, true);
    }
}

// A step that falls due while the game is away waits for its return, and only for that.
bool waitsForReturn(void (*step)()) {
    if (TolvanePelmo::isStageActive()) return false;
    state().pending = step;
    TimeMan::callAfter(step, AWAY_CHECK_SECONDS, 1, true);
    return true;
}

void makeCallback(bool success) {
    try {
        state().CurrPurchase(success);
    } catch (const std::exception& error) {
        Console::error(fmt::format("error in InAppPurchase callback {}", error.what()));
    }
    state().CurrPurchase = {};
    if (state().ShouldClearUnverifiedPurchases) clearUnverifiedPurchases();
}

double timeoutSeconds() {
    return GameSettings::IAPTimeoutMillis / 1000.0;
}

void setTimeout() {
    state().pending = &onTransactionTimeout;
    TimeMan::callAfter(&onTransactionTimeout, timeoutSeconds(), 1, true);
}

// The end of a hole clears every timed call, and after them the clock's listeners. A purchase that goes on through it
// sets its waits again, or input would stay off for good, and listens again once the listeners are new.
void listenForClearedClocks();

void onClocksCleared() {
    if (!inProgress()) return;
    if (state().pending == &onTransactionTimeout) {
        setTimeout();
    } else if (state().pending) {
        TimeMan::callAfter(state().pending, AWAY_CHECK_SECONDS, 1, true);
    }
    TimeMan::callAfterNextFrame(&listenForClearedClocks);
}

void listenForClearedClocks() {
    state().clocksCleared = inProgress() ? TimeMan::addEventListener(TimeMan::CLEAR, &onClocksCleared) : Subscription();
}

void removeGopherSign() {
    if (waitsForReturn(&removeGopherSign)) return;
    state().clocksCleared.reset();
    if (std::exchange(state().running, NOBODY) != NOBODY) TolvanePelmo::GameStage->setInteractive(true);
    state().vendorID.reset();
    state().PendingPurchase.reset();
    state().googlePurchaseInProgress = false;
    GopherSign::hide();
    cancelTimers();
    makeCallback(state().TransactionSuccess);
    Console::info("Clearing last purchase");
}

void setHideGrumbaldTimeout(double seconds) {
    GopherSign::setCloseOnAnyClick();
    state().pending = &removeGopherSign;
    TimeMan::callAfter(&removeGopherSign, seconds, 1, true);
}

void showPurchaseStatus() {
    if (waitsForReturn(&showPurchaseStatus)) return;
    cancelTimers();
    const double wait = MIN_CONNECTING_SECONDS - (platform::Clock::milliseconds() - state().TimeGopherSignShown) / 1000;
    if (wait > SHORTEST_WAIT_SECONDS) {
        state().pending = &showPurchaseStatus;
        return TimeMan::callAfter(&showPurchaseStatus, wait, 1, true);
    }

    const char* failure = TolvanePelmo::netAvailable() ? "PURCHASE_FAIL" : "PURCHASE_NOCONNECT";
    const std::string text = L[state().TransactionSuccess ? "PURCHASE_COMPLETE" : failure];
    if (GopherSign::isOpen()) {
        GopherSign::setText(text, false);
    } else if (state().TransactionSuccess && state().UseGopherSign) {
        GopherSign::show(text, false);
    }
    setHideGrumbaldTimeout(STATUS_SECONDS);
}

void conclude(bool success) {
    state().TransactionSuccess = success;
    showPurchaseStatus();
}

// Without a status text.
void abandon() {
    state().TransactionSuccess = false;
    removeGopherSign();
}

void onTransactionTimeout() {
    abandon();
}

// ---- The billing service's events

void loadInventory(Attempt asker) {
    state().inventoryAskers.push_back(asker);
    Billing::service().loadInventory();
}

// The payment went through and the server did not answer its report in time, though it may have delivered it: the
// player is told so, and the report goes once more in the background, as the service still holds the purchase.
// Delivered then, it is shown as any purchase is; unanswered again, it waits for the next sign-in or purchase.
void onUnanswered(const std::string& order) {
    abandon();
    MustRead::tell(L["PURCHASE_UNANSWERED_TITLE"], L["PURCHASE_UNANSWERED_BODY"]);
    if (!order.empty() && state().askedAgain.insert(order).second) loadInventory(NOBODY);
}

void report(const Billing::Purchase& purchase, Attempt attempt) {
    Console::info("Purchase successful " + purchase.vendorID);
    if (isRunning(attempt)) {
        state().pending = nullptr;
        TimeMan::cancelCall(&onTransactionTimeout, true);
    }
    PurchaseReport::send(purchase, state().SaleInterstitial,
                         [attempt, order = purchase.orderID](PurchaseReport::Outcome outcome) {
                             if (outcome == PurchaseReport::Outcome::Unanswered && isRunning(attempt)) {
                                 return onUnanswered(order);
                             }
                             const bool delivered = outcome == PurchaseReport::Outcome::Delivered;
                             if (delivered && state().askedAgain.erase(order) > 0) TopBar::port().forceUpdateTokens();
                             if (isRunning(attempt) || state().running == NOBODY) conclude(delivered);
                         });
}

void onPurchaseSuccess(const Billing::PurchasesEvent& event) {
    state().googlePurchaseInProgress = false;
    for (const Billing::Purchase& purchase : event.data) {
        Console::info("onPurchaseSuccess " + purchase.orderID);
        report(purchase, attemptAt(purchase.vendorID));
    }
}

void onPurchaseFailed(const Billing::FailureEvent& event) {
    const auto& [errorID, text, vendorID] = event.data;
    const std::string message = fmt::format("Failure purchasing '{}', reason:{}", vendorID, text);
    errorID == Billing::ERROR_CANCELLED ? Console::info(message) : Console::error(message);
    state().googlePurchaseInProgress = false;
    const Attempt attempt = attemptAt(vendorID);
    if (errorID == Billing::ERROR_ALREADY_OWNED || errorID == Billing::ERROR_BAD_RESPONSE)
        return loadInventory(attempt);
    if (errorID != Billing::ERROR_CANCELLED) {
        EventUtils::logPurchaseFailed(PurchaseReport::forAnalytics(*InAppPurchase::getProductByVendorID(vendorID)));
    }
    if (isRunning(attempt)) conclude(false);
}

void onInventory(const std::vector<Billing::Purchase>& owned) {
    std::deque<Attempt>& askers = state().inventoryAskers;
    const bool decides = !askers.empty() && isRunning(askers.front());
    if (!askers.empty()) askers.pop_front();

    bool found = false;
    for (const Billing::Purchase& purchase : owned) {
        Console::info("purchase : " + purchase.vendorID);
        const Attempt attempt = decides ? attemptAt(purchase.vendorID) : NOBODY;
        found = found || attempt != NOBODY;
        report(purchase, attempt);
    }
    if (decides && !found) conclude(false);
}

void onInventoryLoaded(const Billing::PurchasesEvent& event) {
    Console::info(fmt::format("Google Inventory updated {} owned", event.data.size()));
    onInventory(event.data);
}

void onInventoryFailed(const Billing::FailureEvent& event) {
    Console::error(fmt::format("Failed loading inventory: {}/{}", event.data.errorID, event.data.text));
    onInventory({});
}

void onConsumed(const Billing::ConsumedEvent& event) {
    Console::info("Did consume item:" + event.data);
    PurchaseReport::onConsumeAnswered(true);
}

void onConsumeFailed(const Billing::FailureEvent& event) {
    Console::error(fmt::format("Consume item failed:{}/{}", event.data.errorID, event.data.text));
    PurchaseReport::onConsumeAnswered(false);
}

// ---- The start of a purchase

void startGooglePurchase(const Ref<InAppProduct>& product) {
    state().googlePurchaseInProgress = true;
    if (Billing::service().isRunning()) {
        state().vendorID = product->VendorID;
        Billing::service().purchase(product->VendorID);
    } else {
        state().PendingPurchase = product;
        InAppPurchase::startBillingService();
    }
}

void startPurchase(const std::string& sku) {
    Console::info("startPurchase " + sku);
    const Ref<InAppProduct> product = InAppPurchase::getProductBySKU(sku);
    if (!InAppPurchase::Initted() || product == InAppPurchase::InvalidProduct()) {
        SoundEffects::play(SoundEffects::CantConnect);
        GopherSign::setText(L["PURCHASE_NOCONNECT"], false);
        return setHideGrumbaldTimeout(NO_STORE_SECONDS);
    }
    if (!Billing::isSupported()) return conclude(false);
    setTimeout();
    startGooglePurchase(product);
}

void initGopherSign() {
    if (state().UseGopherSign) GopherSign::show(L["PURCHASE_CONNECTING"], true);
    TolvanePelmo::GameStage->setInteractive(false);
    cancelTimers();
    state().TimeGopherSignShown = platform::Clock::milliseconds();
    listenForClearedClocks();
}

void buyIAPProduct(const std::string& sku, const Callback<bool>& onComplete, const std::string& interstitial,
                   bool useGopherSign) {
    Console::info("buyProduct " + sku);
    if (inProgress()) {
        Console::warning("Already trying to buy something");
        return onComplete(false);
    }
    const Attempt attempt = state().running = ++state().lastAttempt;
    state().vendorID.reset();
    state().UseGopherSign = useGopherSign;
    state().PendingPurchase.reset();
    state().SaleInterstitial = interstitial;
    state().TransactionSuccess = false;
    state().CurrPurchase = onComplete;
    initGopherSign();

    const Callback<> start = [sku, attempt] {
        if (isRunning(attempt)) startPurchase(sku);
    };
    const auto onChecked = [start, attempt](bool online) {
        if (!isRunning(attempt)) return;
        if (!online) return abandon();
        InAppPurchase::Initted() ? start() : AppFlows::port().loadGameSettings(start);
    };
    ServerGate::ensureNetAvailable(onChecked, true, true);
}

void explainNoSession(const Callback<>& retry, const Callback<>& giveUp) {
    const std::string title = L["CONNECTION_DISRUPTED_TITLE"];
    if (!TolvanePelmo::netAvailable()) {
        MustRead::tellFailure(SimpleTextDialogBase::basic(title, L["SERVER_SIGNIN_FAIL"], giveUp));
        return;
    }
    // A guest who is online met no failure to connect: the title says what is missing.
    if (LoginHelper::isZezeGuest()) {
        MustRead::tellFailure(SimpleTextDialogBase::basic(L["LOGIN"], L["NOT_LOGGED_IN_PURCHASE_TEXT"], giveUp));
        return;
    }
    // However the dialog is left, the buyer hears of it.
    const auto retrying = std::make_shared<bool>(false);
    SimpleTextDialogBase::show({.title = title,
                                .body = L["OFFLINE_PURCHASE_TEXT"],
                                .button1 = {L["RETRY"], [retrying] { *retrying = true; }},
                                .button2 = {L["CANCEL"]},
                                .onClose = [retrying, retry, giveUp] { *retrying ? retry() : giveUp(); }});
}

} // namespace

void buy(const std::string& sku, const Callback<bool>& onComplete, const std::string& interstitial,
         bool useGopherSign) {
    ServerGate::ensureSignedIn([sku, kept = onComplete.retained(), interstitial, useGopherSign](bool signedIn) {
        if (signedIn) return buyIAPProduct(sku, kept, interstitial, useGopherSign);
        explainNoSession([=] { InAppPurchase::buyProduct(sku, kept, interstitial, useGopherSign); },
                         [kept] { kept(false); });
    });
}

bool inProgress() {
    return static_cast<bool>(state().CurrPurchase);
}

bool googlePurchaseInProgress() {
    return state().googlePurchaseInProgress;
}

void clearUnverifiedPurchases() {
    const bool possible = !inProgress() && InAppPurchase::Initted() && Billing::service().isRunning();
    state().ShouldClearUnverifiedPurchases = !possible;
    if (possible) loadInventory(NOBODY);
}

void listenToBilling() {
    Billing& service = Billing::service();
    service.keep(service.addEventListener(Billing::PURCHASE_SUCCEEDED, &onPurchaseSuccess));
    service.keep(service.addEventListener(Billing::PURCHASE_FAILED, &onPurchaseFailed));
    service.keep(service.addEventListener(Billing::INVENTORY_LOADED, &onInventoryLoaded));
    service.keep(service.addEventListener(Billing::INVENTORY_FAILED, &onInventoryFailed));
    service.keep(service.addEventListener(Billing::CONSUME_SUCCEEDED, &onConsumed));
    service.keep(service.addEventListener(Billing::CONSUME_FAILED, &onConsumeFailed));
}

void onBillingReady() {
    if (const auto product = std::exchange(state().PendingPurchase, {})) startGooglePurchase(product);
    if (state().ShouldClearUnverifiedPurchases) clearUnverifiedPurchases();
}

void onBillingUnsupported() {
    if (state().PendingPurchase) abandon();
}

} // namespace MoneyPurchase
