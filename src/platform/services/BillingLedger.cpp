// The billing stand-in's ledger and key, in billing/ of the data folder.
#include "platform/services/BillingLedger.h"

#include "base/Digest.h"
#include "base/Json.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <algorithm>

namespace platform::BillingLedger {
namespace {

constexpr size_t KEY_BYTES = 32;
constexpr size_t ORDER_ID_BYTES = 12;

Path ledgerFile() {
    return Files::dataDir() / "billing" / "ledger.json";
}

void store(const std::vector<Billing::Purchase>& purchases) {
    Value::Array entries;
    for (const Billing::Purchase& purchase : purchases) {
        entries.emplace_back(Value::Object{{"data", purchase.data}, {"signature", purchase.signature}});
    }
    Files::write(ledgerFile(), viewAsBytes(Json::write(entries)));
}

Billing::Purchase fromReceipt(const std::string& data, const std::string& signature) {
    const Value receipt = Json::parse(data).value_or(Value());
    return {receipt["productId"].asString(), receipt["orderId"].asString(), data, signature};
}

} // namespace

std::string key() {
    // Kept for the run, so that a key that could not be written still signs every receipt of this run alike.
    static std::string secret;
    if (!secret.empty()) return secret;
    const Path file = Files::dataDir() / "billing" / "key";
    secret = Files::readText(file).value_or("");
    if (secret.empty()) {
        secret = toHex(Digest::secretBytes(KEY_BYTES));
        Files::write(file, viewAsBytes(secret));
    }
    return secret;
}

std::vector<Billing::Purchase> owned() {
    const Value entries = Json::parse(Files::readText(ledgerFile()).value_or("")).value_or(Value());
    std::vector<Billing::Purchase> purchases;
    for (const Value& entry : entries.items()) {
        purchases.push_back(fromReceipt(entry["data"].asString(), entry["signature"].asString()));
    }
    return purchases;
}

bool owns(const std::string& vendorID) {
    return std::ranges::count(owned(), vendorID, &Billing::Purchase::vendorID) > 0;
}

Billing::Purchase add(const std::string& vendorID) {
    const std::string data = Json::write(Value::Object{{"orderId", toHex(Digest::secretBytes(ORDER_ID_BYTES))},
                                                       {"productId", vendorID},
                                                       {"purchaseTime", Clock::epochMilliseconds()}});
    std::vector<Billing::Purchase> purchases = owned();
    purchases.push_back(fromReceipt(data, Digest::signatureHex(data, key())));
    store(purchases);
    return purchases.back();
}

void remove(const std::string& vendorID) {
    std::vector<Billing::Purchase> purchases = owned();
    std::erase_if(purchases, [&](const Billing::Purchase& purchase) { return purchase.vendorID == vendorID; });
    store(purchases);
}

} // namespace platform::BillingLedger
