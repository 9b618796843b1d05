// The game's one door to the maker's native library: analytics, help pages, push registration and placements.
#pragma once

#include "base/Value.h"

// Without the library every call does nothing.
namespace DOVEruInterface {

// A memory warning came while nothing could be freed. Whoever deals with it on resuming clears it.
extern bool& LowMemory;

void init();
bool isSupported();
void suspend();
void resume();

// Sends one analytics event as it is; EventUtils::customEvent adds the standard fields.
void logCustomEvent(const std::string& name, const Value& value, const Value& level, const std::string& details1,
                    const std::string& details2 = {}, const std::string& details3 = {},
                    const Value& additionalDetails = {});
void LogUACustomEvent(const std::string& name);
void logLevelStart(const std::string& value);
void logLevelFinished(const std::string& value);
void logMainMenuShown();
void logOptionsShown();
void logPurchaseMainMenuShown();
// The library takes only the product and the price of a completed purchase, and nothing of the other two.
void logPurchaseComplete(const std::string& productID, const std::string& price, const std::string& currency,
                         const std::string& details1 = {}, const std::string& details2 = {},
                         const std::string& details3 = {}, const Value& additionalDetails = {});
inline void logPurchaseAttempt(const std::string& /*productID*/, const std::string& /*price*/,
                               const std::string& /*status*/) {}
inline void logRewardedVideoSeenWithProvider(const std::string& /*provider*/, const std::string& /*location*/) {}

void showSupport();
void showPrivacy();
void showLegal();
void rateApp();

// "tvludid", "model", "resolution", "carrier", "country", "language" and "advertisingId"; any may be missing.
Value getDeviceProfile();
std::string getAdvertisingId();
// Empty for no player.
void setZezeID(const std::string& zezeID);

void ph_SendContentRequest(const std::string& placement);

bool pushNotificationEnabled();
// Registers once a run. A request before the library knows the device is dropped.
void ph_RegisterForPushNotifications();
// Tells the game server the push token, when there is one.
void registerPushToken();

} // namespace DOVEruInterface
