// The thin wrapper of the social-login service.
#include "pelmo/native/Zeze.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Text.h"
#include "platform/Timer.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/SocialLogin.h"

// Turns a native bridge that answers through status events into requests with a callback each.
// contextInvokeWaitResponse files the callback under a fresh id and sends that id along;
// onContextStatusEvent finds the callback by the id and hands it the parsed answer. Plain queries
// and settings go through call and return at once. A single instance, made by init, serves the
// whole game, and its settings are sent before the service is started. Changes of the login status
// belong to no request and are dispatched as events.
const ZezeProviderType ZezeProviderType::Facebook{"Facebook"};
const ZezeProviderType ZezeProviderType::GooglePlus{"Google+"};
const ZezeProviderType ZezeProviderType::Twitter{"Twitter"};
const ZezeProviderType ZezeProviderType::Torvale{"Torvale"};

namespace {

// Shared with onContextStatusEvent, which knows these answers by this prefix and keeps their
// content out of the log.
constexpr const char* GET_ACCESS_TOKEN = "getAccessToken";
// Has the form of a real answer, so that a timeout takes the same path and reaches the callback as
// its error.
constexpr const char* TIMEOUT_ANSWER = R"({"error" : "timeout waiting for response" })";

struct Singleton {
    Ref<Zeze> instance;
};

// Text that does not parse, and JSON such as an array or a number, become an object with an error,
// so callbacks can look up their keys in either case.
Value readAnswer(const std::string& text) {
    const Value answer = Json::parse(text).value_or(Value());
    return answer.isObject() ? answer : Value(Value::Object{{"error", "unreadable response"}});
}

// The callback is retained because the answer comes after the request has returned.
Callback<const Value&> passError(const Zeze::OnError& onComplete) {
    return [done = onComplete.retained()](const Value& answer) { done(answer["error"].asString()); };
}

// Holds the key as a bare pointer, so it must outlive the answer; the callers pass string
// literals.
Callback<const Value&> passFlag(const char* key, const Zeze::OnFlag& onComplete) {
    return [key, done = onComplete.retained()](const Value& answer) {
        done(answer[key].asBool(), answer["error"].asString());
    };
}

Callback<const Value&> passFriends(const Zeze::OnUsers& onComplete) {
    return [done = onComplete.retained()](const Value& answer) { done(answer["friends"], answer["error"].asString()); };
}

} // namespace

// Only asks whether the extension is installed, and creates no context.
bool Zeze::isSupported() {
    return platform::NativeExtension::isInstalled(platform::SocialLogin::EXTENSION_ID);
}

// A repeated call is answered at once with the existing instance, and its settings and logger are
// ignored. Without the extension the caller also gets an instance at once, one whose requests do
// nothing. Otherwise the callback waits for the service's answer or the timeout.
void Zeze::init(const Callback<Ref<Zeze>, const std::string&>& onInitComplete, const Value::Object& settingKeys,
                const Logger& logger) {
    Ref<Zeze>& instance = immortal<Singleton>().instance;
    if (instance) return onInitComplete(instance, {});
    instance = make<Zeze>(SingletonKey(), logger);
    if (!instance->_context) return onInitComplete(instance, {});

    // Sent before the "init" request, so that the service has them when it starts.
    for (const auto& [name, value] : settingKeys) instance->sendSetting(name, value);
    // Looks the instance up when the answer comes. Capturing it would make the instance hold a Ref
    // to itself through _responses.
    const auto onAnswer = [done = onInitComplete.retained()](const std::string& error) {
        done(immortal<Singleton>().instance, error);
    };
    instance->contextInvokeWaitResponse("init", {}, passError(onAnswer), responseTimeoutSeconds);
}

Zeze::Zeze(SingletonKey, Logger logger)
    : _logger(std::move(logger))
    , _context(platform::NativeExtension::createContext(platform::SocialLogin::EXTENSION_ID)) {
    // Attached on construction, before any request can be sent, so no answer is missed.
    if (_context) _context->onStatus = {this, &Zeze::onContextStatusEvent};
}

Zeze::~Zeze() = default;

// How long the scene stays open is up to the player, and no responseTimeoutSeconds is passed.
void Zeze::showLoginScene(const OnFlag& onComplete) {
    contextInvokeWaitResponse("showLoginScene", {}, passFlag("loggedIn", onComplete));
}

void Zeze::loginAsGuest(const OnFlag& onComplete) {
    contextInvokeWaitResponse("loginAsGuest", {}, passFlag("loggedIn", onComplete));
}

void Zeze::loginWithProvider(ZezeProviderType providerType, const OnFlag& onComplete) {
    contextInvokeWaitResponse("loginWithProvider", {providerType.string}, passFlag("loggedIn", onComplete));
}

// Passes on only whether the player signed out; an error in the answer is seen in the log alone.
void Zeze::showAccountScene(const Callback<bool>& onComplete) {
    contextInvokeWaitResponse("showAccountScene", {}, [done = onComplete.retained()](const Value& answer) {
        done(answer["signedOut"].asBool());
    });
}

void Zeze::connectToProvider(ZezeProviderType providerType, const OnFlag& onComplete) {
    contextInvokeWaitResponse("connectToProvider", {providerType.string}, passFlag("connected", onComplete));
}

// The ids travel as one string: "12" and "34" become "12,34".
void Zeze::sendFacebookRequest(const std::vector<std::string>& fbuids, const std::string& title,
                               const std::string& message, const OnError& onComplete) {
    contextInvokeWaitResponse("sendFacebookRequest", {Text::join(fbuids, ","), title, message}, passError(onComplete));
}

// The callback gets the whole answer, including any error, with nothing picked out of it.
void Zeze::processIncomingFacebookRequest(const std::string& url, const Callback<const Value&>& onComplete) {
    contextInvokeWaitResponse("processIncomingFacebookRequest", {url}, onComplete.retained());
}

void Zeze::checkCrossAppLoginPermissions(const OnFlag& onComplete) {
    contextInvokeWaitResponse("checkCrossAppLoginPermissions", {}, passFlag("permissionsGranted", onComplete));
}

void Zeze::checkProviderReadiness(ZezeProviderType providerType, const OnFlag& onComplete) {
    contextInvokeWaitResponse("checkProviderReadiness", {providerType.string}, passFlag("ready", onComplete),
                              responseTimeoutSeconds);
}

void Zeze::updateUser(const std::string& zezeId, const OnError& onComplete) {
    contextInvokeWaitResponse("updateUser", {zezeId}, passError(onComplete), responseTimeoutSeconds);
}

// The method name must stay the shared constant: the response id starts with it, and that prefix
// is what hides the token from the log.
void Zeze::getAccessToken(const OnText& onComplete) {
    const auto onAnswer = [done = onComplete.retained()](const Value& answer) {
        done(answer["accessToken"].asString(), answer["error"].asString());
    };
    contextInvokeWaitResponse(GET_ACCESS_TOKEN, {}, onAnswer, responseTimeoutSeconds);
}

void Zeze::contactsUpdateThisApp(const OnError& onComplete) {
    contextInvokeWaitResponse("contactsUpdateThisApp", {}, passError(onComplete), responseTimeoutSeconds);
}

void Zeze::getFacebookFriends(const OnUsers& onComplete) {
    contextInvokeWaitResponse("getFacebookFriends", {}, passFriends(onComplete), responseTimeoutSeconds);
}

void Zeze::getFacebookInvitableFriends(const OnUsers& onComplete) {
    contextInvokeWaitResponse("getFacebookInvitableFriends", {}, passFriends(onComplete), responseTimeoutSeconds);
}

bool Zeze::isLoggedIn() {
    return call("isLoggedIn").asBool();
}

void Zeze::logout() {
    call("logout");
}

bool Zeze::isProviderReady(ZezeProviderType providerType) {
    return call("isProviderReady", {providerType.string}).asBool();
}

bool Zeze::handleOpenURL(const std::string& url, const std::string& sourceApplication) {
    return call("handleOpenURL", {url, sourceApplication}).asBool();
}

void Zeze::setSettingString(const std::string& name, const std::string& value) {
    call("setSettingString", {name, value});
}

void Zeze::setSettingBoolean(const std::string& name, bool value) {
    call("setSettingBoolean", {name, value});
}

void Zeze::setSettingInteger(const std::string& name, int value) {
    call("setSettingInteger", {name, value});
}

Value Zeze::getCurrentUser() {
    return call("getCurrentUser");
}

Value Zeze::getUser(const std::string& zezeId) {
    return call("getUser", {zezeId});
}

// An answer that is not an array becomes null, so a caller has one case to test for.
Value Zeze::contactsGetThisApp() {
    const Value contacts = call("contactsGetThisApp");
    return contacts.isArray() ? contacts : Value(nullptr);
}

// For requests that the bridge answers directly. Without a context the answer is null.
Value Zeze::call(const std::string& methodName, const Value::Array& arguments) {
    return _context ? _context->call(methodName, arguments) : Value(nullptr);
}

// Chooses the setter by the type of the value. Numbers are sent only when whole: 30 goes out as an
// integer, 0.5 is not sent, and neither are null, arrays or objects.
void Zeze::sendSetting(const std::string& name, const Value& value) {
    if (value.isString()) setSettingString(name, value.asString());
    if (value.isBool()) setSettingBoolean(name, value.asBool());
    if (value.isNumber() && value.asNumber() == value.asInt()) setSettingInteger(name, value.asInt());
}

// Without a context nothing is sent and the callback does not run, which is why init answers that
// case itself. A timeout of 0 or less means waiting without limit.
void Zeze::contextInvokeWaitResponse(const std::string& methodName, Value::Array methodArgs,
                                     const OnAnswer& responseFunc, double timeoutSeconds) {
    if (!_context) return;
    // The counter is shared by all methods and makes each id unique: with _responseNumber at 4,
    // updateUser is filed as "updateUser5". Two requests of the same kind can so be under way
    // together.
    const std::string responseId = methodName + std::to_string(++_responseNumber);
    if (timeoutSeconds > 0) {
        const auto giveUp = [this, responseId] {
            // The timer is not stopped by an answer, so it first looks whether the request is
            // still waiting.
            if (!_responses.contains(responseId)) return;
            log("Timed out waiting for response " + responseId);
            // Goes through the ordinary handler, which removes the entry. A real answer that
            // arrives later finds none and is only logged.
            onContextStatusEvent(responseId, TIMEOUT_ANSWER);
        };
        // The timer counts in milliseconds.
        platform::Timer::after(timeoutSeconds * 1000, {this, giveUp});
    }
    // Filed before the bridge is called, so that an answer given during the call already finds its
    // entry.
    _responses[responseId] = responseFunc;
    // The id goes last, after the method's own arguments, and comes back as the code of the status
    // event.
    methodArgs.emplace_back(responseId);

    std::string line = responseId + " invoked, methodArgs = " + methodName;
    // The id is listed too, since it has been appended by now: "updateUser5 invoked, methodArgs =
    // updateUser,abc,updateUser5".
    for (const Value& argument : methodArgs) line += "," + argument.asString();
    log(line);
    _context->call(methodName, methodArgs);
}

void Zeze::onContextStatusEvent(const std::string& code, const std::string& level) {
    // Compared by prefix because the code ends in the request's number. For an access token only
    // the code is logged, not the content.
    log(code.starts_with(GET_ACCESS_TOKEN) ? code : code + " " + level);
    const Value answer = readAnswer(level);
    // Tested before the lookup, since this code carries no request number and has no entry.
    if (code == ZezeEvent::LOGIN_STATUS) {
        dispatchEvent(ZezeEvent(answer["loggedIn"].asBool(), answer["error"].asString()));
        return;
    }
    // The entry is taken out before its callback runs, so each callback runs at most once and may
    // itself start new requests.
    const auto entry = _responses.extract(code);
    if (!entry) return log("No Callback entry for " + code);
    log(code + " response");
    entry.mapped()(answer);
}

void Zeze::log(const std::string& text) const {
    _logger("[Zeze] " + text);
}
