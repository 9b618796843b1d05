// Analytics events: the fields that every event carries, the groups that many share, and the common events.
#pragma once

#include "base/Value.h"

namespace msg {
class Prize;
}

// Fields are objects: Value::Object{{"temporary", 0}}. The groups that describe a hole are about the board in play.
namespace EventUtils {

// The longest JSON text of an event's fields that is sent.
inline constexpr int CharacterLimit = 1600;

// The value and the level are numbers or texts; what is no number counts as 0. The three details are the event's
// category path.
void customEvent(const std::string& name, const Value& value, const Value& level, const std::string& details1 = {},
                 const std::string& details2 = {}, const std::string& details3 = {},
                 const Value& additionalDetails = {});

Value buildStandard();
Value addTournamentData(Value data = {});
Value buildGamePlayRollUp(Value extraData = {});
Value buildPowerupInventory(Value extraData = {});
Value buildStreakEvent();
// Answers the number of mail rows.
int addMailRollup(Value& details);

// Once a run.
void sendSessionStartEvent();
// Only the first of a run is sent, unless `alwaysSend`.
void sendMailListEvent(const std::string& sourceLocation, const std::string& action, Value details = {},
                       bool alwaysSend = false);
void sendItemRemovedEvent(int itemId, Value extra = {});

// What the events say about a store product.
struct Product {
    std::string sku;
    std::string vendorID;
    std::string price;
    std::string localizedPrice;
    std::string currency;
    int quantity = 0;
    int tokenPrice = 0;
};

// The interstitial is the content placement that led to the purchase.
void logPurchaseComplete(const Product& product, const std::string& interstitial = {}, const Value& info = {},
                         const std::string& transactionID = "unknown");
void logPurchaseAttempt(const Product& product, const std::string& interstitial = {});
void logPurchaseFailed(const Product& product);
void logPurchaseCancelled(const Product& product);
void logTokenPurchase(const Product& product);

void logPurchaseMenuShown();
void logMainMenuShown();
void logOptionsShown();
// The value is the hole id.
void logLevelStart(const std::string& value);
void logLevelFinished(const std::string& value);

// Milestones for user acquisition. Check a hole only when it first earns stars.
void logUACustomEvent(const std::string& name);
void checkAndLogUACustomEventForHoleCompleted(int holeId);

std::string powerupNameToEventName(const std::string& name);
std::string nameFromPrizeForEvent(const msg::Prize& prize);
std::string formatPrize(const std::vector<msg::Prize>& prizes);
std::string getCollectionTypeForEvent(int type);
// Of the open hole dialog, else of a running board; "0" when there is neither.
std::string getCurrentHoleID();

} // namespace EventUtils
