// The thin wrapper of the social-login service. Only ZezeRerovivad uses it.
#pragma once

#include "base/EventDispatcher.h"
#include "base/Value.h"

namespace platform {
class ExtensionContext;
}

// Each is the text that crosses the bridge.
struct ZezeProviderType {
    const char* string;

    static const ZezeProviderType Facebook, GooglePlus, Twitter, Torvale;
};

// The service's unasked news of who is logged in.
class ZezeEvent : public Event {
public:
    static constexpr const char* LOGIN_STATUS = "loginStatus";

    ZezeEvent(bool loggedIn, std::string errorText)
        : Event(LOGIN_STATUS)
        , isLoggedIn(loggedIn)
        , error(std::move(errorText)) {}

    const bool isLoggedIn;
    const std::string error;
};

// Every completion runs at most once, between frames; an empty error text is no error. Users are objects with
// "zezeId", "displayName", "pictureURL", "facebookId", "googlePlusId", "thirdPartyId", "email", "isGuest",
// "isFacebook", "isTwitter" and "isGooglePlus". Without the service, queries give false or null and no completion but
// that of `init` ever runs.
class Zeze : public EventDispatcher {
    struct SingletonKey {};

public:
    using Logger = Callback<const std::string&>;
    using OnError = Callback<const std::string&>;
    // Each with the error text last.
    using OnFlag = Callback<bool, const std::string&>;
    using OnText = Callback<const std::string&, const std::string&>;
    using OnUsers = Callback<const Value&, const std::string&>;

    static constexpr double responseTimeoutSeconds = 30;

    static bool isSupported();
    // Only the first call sends the settings and starts the service; later ones answer at once.
    static void init(const Callback<Ref<Zeze>, const std::string&>& onInitComplete, const Value::Object& settingKeys,
                     const Logger& logger = {});

    Zeze(SingletonKey, Logger logger);
    ~Zeze() override;

    // ---- These wait for the player, and have no time-out
    void showLoginScene(const OnFlag& onComplete);
    void loginAsGuest(const OnFlag& onComplete);
    void loginWithProvider(ZezeProviderType providerType, const OnFlag& onComplete);
    // Tells whether the user signed out.
    void showAccountScene(const Callback<bool>& onComplete);
    void connectToProvider(ZezeProviderType providerType, const OnFlag& onComplete);
    void sendFacebookRequest(const std::vector<std::string>& fbuids, const std::string& title,
                             const std::string& message, const OnError& onComplete);
    void processIncomingFacebookRequest(const std::string& url, const Callback<const Value&>& onComplete);
    void checkCrossAppLoginPermissions(const OnFlag& onComplete);

    // ---- These time out
    void checkProviderReadiness(ZezeProviderType providerType, const OnFlag& onComplete);
    void updateUser(const std::string& zezeId, const OnError& onComplete);
    void getAccessToken(const OnText& onComplete);
    void contactsUpdateThisApp(const OnError& onComplete);
    void getFacebookFriends(const OnUsers& onComplete);
    void getFacebookInvitableFriends(const OnUsers& onComplete);

    // ---- These return at once
    bool isLoggedIn();
    void logout();
    bool isProviderReady(ZezeProviderType providerType);
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication);
    void setSettingString(const std::string& name, const std::string& value);
    void setSettingBoolean(const std::string& name, bool value);
    void setSettingInteger(const std::string& name, int value);
    Value getCurrentUser();
    Value getUser(const std::string& zezeId);
    Value contactsGetThisApp();

private:
    using OnAnswer = Callback<const Value&>;

    Value call(const std::string& methodName, const Value::Array& arguments = {});
    void sendSetting(const std::string& name, const Value& value);
    void contextInvokeWaitResponse(const std::string& methodName, Value::Array methodArgs, const OnAnswer& responseFunc,
                                   double timeoutSeconds = 0);
    void onContextStatusEvent(const std::string& code, const std::string& level);
    void log(const std::string& text) const;

    Logger _logger;
    Ref<platform::ExtensionContext> _context;
    // By response id.
    std::map<std::string, OnAnswer> _responses;
    uint32_t _responseNumber = 0;
};
