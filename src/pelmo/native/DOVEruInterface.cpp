// The game's one door to the maker's native library.
#include "pelmo/native/DOVEruInterface.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/ServerLink.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/native/DOVEruContext.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

struct PushState {
    bool hasTVLUDID = false;
    bool hasRegisteredForPush = false;
    // Never log it.
    std::string pushToken;
};

Value call(const std::string& name, const Value::Array& arguments = {}) {
    return DOVEruContext::Instance().call(name, arguments);
}

Value idOrNull(const std::string& id) {
    return id.empty() ? Value(nullptr) : Value(id);
}

// Build settings; see cmake/BuildSettings.cmake.
const char* ktAppKey() {
    if (TolvanePelmo::Environment == "prod") return PELMO_ANALYTICS_KEY_PROD;
    return TolvanePelmo::Environment == "st" ? PELMO_ANALYTICS_KEY_STAGING : PELMO_ANALYTICS_KEY_QA;
}

std::string fieldText(const Value& field) {
    if (!field.isArray()) return field.asString("null");
    std::vector<std::string> texts;
    for (const Value& item : field.items()) texts.push_back(fieldText(item));
    return Text::join(texts, ",");
}

void onManagerEvent(const DOVeruNativeExtension_Event& event) {
    Console::info("Maker library: " + event.eventType);
    if (event.eventType == "TVLUDID_UPDATED") immortal<PushState>().hasTVLUDID = true;
    if (event.eventType == "MEMORY_WARNING" && !AppFlows::port().freeUnusedTextures())
        DOVEruInterface::LowMemory = true;
}

void onContentEvent(const DOVeruNativeExtension_Event& event) {
    Console::info("Maker library: " + event.eventType);
    if (event.eventType == "CONTENT_OPENED") PlayHavenInterface::onContentDisplayed();
    if (event.eventType == "CONTENT_CLOSED") PlayHavenInterface::onContentDismissed();
    if (event.eventType == "CONTENT_ERROR") PlayHavenInterface::onContentFailed(event.jsonString);
    if (event.eventType == "CONTENT_START_PURCHASE") PlayHavenInterface::onPurchaseRequested(event.jsonString);
}

void onPushRegistered(const DOVeruNativeExtension_Event& event) {
    immortal<PushState>().pushToken = event.eventType;
    DOVEruInterface::registerPushToken();
}

void onPushMessage(const DOVeruNativeExtension_Event& event) {
    Console::info("Push message: " + event.eventType);
    TopBar::port().addPush(Json::parseOrThrow(event.eventType));
}

} // namespace

namespace DOVEruInterface {

namespace {

struct Memory {
    bool LowMemory = false;
};

} // namespace

bool& LowMemory = anchored<Memory>().LowMemory;

void init() {
    DOVEruContext& library = DOVEruContext::Instance();
    library.Init(ktAppKey(), idOrNull(ZezeRerovivad::getZezeID()));
    library.keep(library.addEventListener(DOVEruContext::EVENTTYPE_MANAGER, &onManagerEvent));
    library.keep(library.addEventListener(DOVEruContext::EVENTTYPE_CONTENT, &onContentEvent));
    library.keep(library.addEventListener(DOVEruContext::PUSH_REGISTER_SUCCESS, &onPushRegistered));
    library.keep(library.addEventListener(DOVEruContext::PUSH_MESSAGE, &onPushMessage));
    VideoContext::Init();
    Console::info("Device profile: " + Util::dumpObject(getDeviceProfile()));
}

bool isSupported() {
    return true;
}

void suspend() {
    call("Activate", {false});
}

void resume() {
    call("Activate", {true});
}

void logCustomEvent(const std::string& name, const Value& value, const Value& level, const std::string& details1,
                    const std::string& details2, const std::string& details3, const Value& additionalDetails) {
    const auto cleaned = [](const std::string& details) { return Text::replaceFirst(details, "/", "_"); };
    Value fields = additionalDetails.isSet() ? Value(Value::Array()) : Value(nullptr);
    for (const auto& [key, field] : additionalDetails.members()) {
        fields.push(key);
        fields.push(fieldText(field));
    }
    Log::debug("logCustomEvent " + name);
    call("logCustomEvent",
         {name, cleaned(details1), cleaned(details2), cleaned(details3), value.asInt(), level.asInt(), fields});
}

void LogUACustomEvent(const std::string& name) {
    call("LogUACustomEvent", {name});
}

void logLevelStart(const std::string& value) {
    call("logLevelStart", {value});
}

void logLevelFinished(const std::string& value) {
    call("logLevelFinished", {value});
}

void logMainMenuShown() {
    call("logMainMenuShown");
}

void logOptionsShown() {
    call("logOptionsShown");
}

void logPurchaseMainMenuShown() {
    call("logPurchaseMainMenuShown");
}

void logPurchaseComplete(const std::string& productID, const std::string& price, const std::string&, const std::string&,
                         const std::string&, const std::string&, const Value&) {
    call("logPurchaseComplete", {productID, price, "", "", "", "", ""});
}

void showSupport() {
    logCustomEvent("Support", 1, "1", "UI", "Open", "Support", EventUtils::buildStandard());
    call("showSupport");
}

void showPrivacy() {
    call("showPrivacy");
}

void showLegal() {
    call("showTerms");
}

void rateApp() {
    call("RateApp");
}

Value getDeviceProfile() {
    return call("getDeviceProfile");
}

std::string getAdvertisingId() {
    return getDeviceProfile()["advertisingId"].asString();
}

void setZezeID(const std::string& zezeID) {
    call("setZezeID", {idOrNull(zezeID)});
}

void ph_SendContentRequest(const std::string& placement) {
    call("logCustomPlacement", {placement});
}

bool pushNotificationEnabled() {
    return true;
}

void ph_RegisterForPushNotifications() {
    PushState& push = immortal<PushState>();
    Console::info(fmt::format("HasRegisteredForPush {}, HasTVLUDID {}", push.hasRegisteredForPush, push.hasTVLUDID));
    if (push.hasRegisteredForPush || !push.hasTVLUDID) return;
    registerPushToken();
    call("registerForPlayHavenPushNotifications", {L["LIVES_NOTIFICATION_TITLE"], false});
    push.hasRegisteredForPush = true;
}

void registerPushToken() {
    const std::string& token = immortal<PushState>().pushToken;
    if (token.empty()) return;
    msg::RegisterPushToken request;
    request.set_platform("android");
    request.set_token(token);
    request.set_version(msg::CLIENT_BUILD);
    ServerLink::port().send(request);
}

} // namespace DOVEruInterface
