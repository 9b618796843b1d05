// Reporting a purchase to the server, and what follows its delivery.
#include "pelmo/screens/store/purchase/PurchaseReport.h"

#include "base/Numbers.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/receipts.pb.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/net/ServerGate.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

using platform::Billing;

namespace PurchaseReport {
namespace {

std::vector<std::string> CompletedTransactions;
// By order id, whoever waits for the answer to a report on its way. A purchase that the service reports again
// meanwhile, as an inventory does, joins the wait rather than being sent and consumed a second time.
std::map<std::string, std::vector<Callback<Outcome>>> Unanswered;
// The delivered orders whose consumption has been asked for, oldest first, and those whose consumption failed. The
// service answers consumptions in the order asked.
std::deque<std::string> ConsumesAsked;
std::set<std::string> Unconsumed;

// Empty when no product has that id.
Ref<InAppProduct> productOf(const Billing::Purchase& purchase) {
    const Ref<InAppProduct> product = InAppPurchase::getProductByVendorID(purchase.vendorID);
    return product == InAppPurchase::InvalidProduct() ? nullptr : product;
}

void describeDevice(msg::DeviceInfo& device) {
    const Value profile = DOVEruInterface::getDeviceProfile();
    device.set_tvludid(profile["tvludid"].asString());
    device.set_resolution(profile["resolution"].asString());
    device.set_model(profile["model"].asString());
    device.set_carrier(profile["carrier"].asString());
    device.set_country(profile["country"].asString());
    device.set_language(profile["language"].asString());
}

msg::GoogleProductPurchased reportOf(const Billing::Purchase& purchase) {
    msg::GoogleProductPurchased report;
    report.set_data(purchase.data);
    report.set_signature(purchase.signature);
    report.set_sku(purchase.vendorID);
    if (const Ref<InAppProduct> product = productOf(purchase)) {
        if (!product->price.empty()) report.set_price(parseNumber(product->price).value_or(0));
        if (!product->currency.empty()) report.set_currency(product->currency);
        report.set_localized_price(product->localizedPrice());
    }
    report.set_app_version(msg::CLIENT_VERSION);
    describeDevice(*report.mutable_device_info());
    report.set_segment(PlayerItems::getPowerupStoreOfferTier());
    return report;
}

void onDelivered(const Billing::Purchase& purchase, const msg::GetPlayerInfoReply& reply,
                 const std::string& interstitial) {
    const Ref<InAppProduct> product = productOf(purchase);
    if (product) InAppPurchase::LastPurchasedSku = product->SKU;
    if (reply.has_player_info()) PlayerItems::updateFromPlayerInfo(reply.player_info());
    if (reply.has_segment_data()) PlayerItems::setSegmentData(reply.segment_data());
    ConsumesAsked.push_back(purchase.orderID);
    Billing::service().consume(purchase.vendorID);
    CompletedTransactions.push_back(purchase.orderID);
    if (!product) return;
    EventUtils::logPurchaseComplete(forAnalytics(*product), interstitial, {}, purchase.orderID);
    InAppPurchase::sendTokenEvent(product.get(), purchase.orderID);
    ClientNotifications::onPurchasesuccessful();
}

// Only the server's own refusal says that it did not deliver the purchase: a report whose tries were lost or never
// answered, or whose last try found no network, may have been delivered by an earlier one.
Outcome outcomeOf(const ServerError* error, bool replied) {
    if (replied) return Outcome::Delivered;
    return error && error->type == ServerError::SERVER ? Outcome::NotDelivered : Outcome::Unanswered;
}

} // namespace

void send(const Billing::Purchase& purchase, const std::string& interstitial, const Callback<Outcome>& onAnswer) {
    const std::string& order = purchase.orderID;
    // Listed by an inventory taken before its consumption: it is delivered already.
    const bool delivered = std::ranges::find(CompletedTransactions, order) != CompletedTransactions.end();
    if (!order.empty() && delivered && Unconsumed.erase(order) == 0) return onAnswer(Outcome::Delivered);
    if (!order.empty() && Unanswered.contains(order)) return Unanswered[order].push_back(onAnswer.retained());
    if (!order.empty()) Unanswered[order].push_back(onAnswer.retained());
    const auto onReply = [purchase, interstitial, onAnswer](const ServerError* error,
                                                            const msg::GetPlayerInfoReply* reply) {
        std::vector<Callback<Outcome>> waiting{onAnswer};
        if (auto answered = Unanswered.extract(purchase.orderID)) waiting = std::move(answered.mapped());
        if (reply) onDelivered(purchase, *reply, interstitial);
        for (const Callback<Outcome>& answer : waiting) answer(outcomeOf(error, reply != nullptr));
    };
    ServerGate::ensureSignedInAndSendMessage(reportOf(purchase), onReply);
}

void onConsumeAnswered(bool consumed) {
    if (ConsumesAsked.empty()) return;
    if (!consumed) Unconsumed.insert(ConsumesAsked.front());
    ConsumesAsked.pop_front();
}

std::optional<std::string> getLastCompletedTransactionID() {
    if (CompletedTransactions.empty()) return std::nullopt;
    return CompletedTransactions.back();
}

EventUtils::Product forAnalytics(const InAppProduct& product) {
    return {product.SKU,      product.VendorID, product.price,       product.localizedPrice(),
            product.currency, product.quantity, product.tokenPrice()};
}

} // namespace PurchaseReport
