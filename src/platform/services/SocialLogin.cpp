// The desktop's stand-in for the social-login service.
#include "platform/services/SocialLogin.h"

#include "base/Json.h"
#include "platform/Http.h"
#include "platform/clips/Library.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/SocialAccounts.h"
#include "platform/services/SocialSheet.h"

#include <fmt/format.h>

#include <memory>

namespace platform::SocialLogin {

namespace {

using Object = Value::Object;
using Account = SocialAccounts::Account;

constexpr double REQUEST_TIMEOUT_MS = 10'000;
constexpr const char* CANCELLED_WORDS = "You have not logged in. You can do that at any time.";
constexpr const char* UNREACHABLE = "The server cannot be reached";
constexpr const char* BUSY = "Another screen is open";
// The friends that the game is told of, and what it reads to learn them (the server sends pages of 200).
constexpr size_t MOST_FRIENDS = 1000;
constexpr int MOST_FRIEND_PAGES = 10;
constexpr size_t MOST_PAGE_BYTES = 4u << 20;
// Any other answer: a user, a few users or a login.
constexpr size_t MOST_ANSWER_BYTES = 1u << 20;
// How the server refuses a name that another person's user has.
constexpr const char* NAME_TAKEN_CODE = "LOCKED";

// The game shows the player what stands between the quotes, so those words are in the player's language.
std::string cancelled() {
    return fmt::format(R"(Cancelled: "{}")",
                       clips::Library::lookUpString("SOCIAL_CANCELLED").value_or(CANCELLED_WORDS));
}

Value credentialsOf(const Account& account) {
    return Object{{"id", account.id}, {"secret", account.secret}};
}

class Service : public ExtensionContext {
public:
    Value call(const std::string& name, const Value::Array& list) override {
        const Value arguments = list;
        const std::string first = arguments.at(0).asString();

        if (name == "isLoggedIn") return true;
        if (name == "isProviderReady") return isConnected(first);
        if (name == "handleOpenURL") return false;
        if (name == "getCurrentUser") return currentUser();
        if (name == "getUser") return _users[first];
        if (name == "contactsGetThisApp") return _friends;

        if (name == "logout") {
            logOut();
            announceUser();
        } else if (name.starts_with("setSetting")) {
            if (first == SERVER_URL_SETTING) _serverURL = arguments.at(1).asString();
        } else if (!list.empty()) {
            begin(name, first, list.back().asString());
        }
        return {};
    }

private:
    // The calls that are answered under a response id.
    void begin(const std::string& name, const std::string& argument, const std::string& responseId) {
        if (name == "showLoginScene") return showLogin(responseId, {});
        if (name == "loginWithProvider") return showLogin(responseId, argument);
        if (name == "showAccountScene") return showAccount(responseId);
        if (name == "updateUser") return fetchUser(responseId, argument);
        if (name == "contactsUpdateThisApp") return fetchFriends(responseId);

        Value result = Object();
        if (name == "loginAsGuest") {
            logOut();
            announceUser();
            result.set("loggedIn", true);
        } else if (name == "connectToProvider") {
            if (!_accounts.isGuest()) _accounts.connect(argument);
            announceUser();
            result.set("connected", isConnected(argument));
        } else if (name == "checkProviderReadiness") {
            result.set("ready", isConnected(argument));
        } else if (name == "getAccessToken") {
            result.set("accessToken", _accounts.current().secret);
        } else if (name == "getFacebookFriends" || name == "getFacebookInvitableFriends") {
            result.set("friends", Value::Array());
        } else if (name == "checkCrossAppLoginPermissions") {
            result.set("permissionsGranted", true);
        }
        answer(responseId, result);
    }

    void answer(const std::string& responseId, const Value& result) { postStatus(responseId, Json::write(result)); }
    void announceUser() { answer("loginStatus", Object{{"loggedIn", true}}); }
    bool isConnected(const std::string& provider) const { return _accounts.current().providers.contains(provider); }

    Value currentUser() const {
        const Account& account = _accounts.current();
        Value user = Object{{"zezeId", account.id}, {"isGuest", _accounts.isGuest()}};
        if (!_accounts.isGuest()) user.set("displayName", account.name);
        if (isConnected("Facebook")) user.set("facebookId", account.id);
        if (isConnected("Google+")) user.set("googlePlusId", account.id);
        return user;
    }

    void logOut() {
        _accounts.logOut();
        _friends = {};
        _users = {};
        _lookedUp = {};
    }

    // ---- The screens

    void showLogin(const std::string& responseId, const std::string& provider) {
        if (_sheet) return answer(responseId, Object{{"error", BUSY}});
        _sheet = make<SocialSheet>(SocialSheet::Kind::Login, _accounts.lastName());
        _sheet->onDismiss = {this, [this, responseId] { closeSheet(responseId, Object{{"error", cancelled()}}); }};
        _sheet->onSubmit = {this, [this, responseId, provider](const std::string& name) {
                                logIn(responseId, provider, _accounts.named(name));
                            }};
    }

    // No status notice follows: the game would sign in before it has named the guest whose wallet is to move.
    void logIn(const std::string& responseId, const std::string& provider, const Account& account) {
        const auto onReply = [this, responseId, provider, sheet = _sheet](const Value& reply) {
            if (sheet != _sheet) return;
            if (reply.has("error")) {
                const bool taken = reply["code"].asString() == NAME_TAKEN_CODE;
                return sheet->setStatus(taken ? SocialSheet::Status::NameTaken : SocialSheet::Status::Unreachable);
            }
            _accounts.logIn(reply["user"]["zezeId"].asString());
            if (!provider.empty()) _accounts.connect(provider);
            _friends = {};
            closeSheet(responseId, Object{{"loggedIn", true}});
        };
        _sheet->setStatus(SocialSheet::Status::Waiting);
        registerAccount(account, credentialsOf(_accounts.guest()), {this, onReply});
    }

    void showAccount(const std::string& responseId) {
        if (_sheet || _accounts.isGuest()) return answer(responseId, Object{{"signedOut", false}});
        _sheet = make<SocialSheet>(SocialSheet::Kind::Account, _accounts.current().name);
        _sheet->onDismiss = {this, [this, responseId] { closeSheet(responseId, Object{{"signedOut", false}}); }};
        _sheet->onSubmit = {this, [this, responseId] {
                                logOut();
                                closeSheet(responseId, Object{{"signedOut", true}});
                                announceUser();
                            }};
    }

    void closeSheet(const std::string& responseId, const Value& result) {
        std::exchange(_sheet, {})->close();
        answer(responseId, result);
    }

    // ---- The server

    // The reply is an object, with "error" after any failure.
    void ask(const std::string& what, const Value& request, const Callback<const Value&>& onReply,
             size_t mostBytes = MOST_ANSWER_BYTES) {
        const std::string body = Json::write(request);
        Http::send({.url = _serverURL + "/" + what,
                    .method = HttpRequest::Method::Post,
                    .headers = {{"Content-Type", "application/json"}},
                    .body = Bytes(body.begin(), body.end()),
                    .timeoutMilliseconds = REQUEST_TIMEOUT_MS,
                    .mostBodyBytes = mostBytes},
                   [onReply](const HttpResponse& response) {
                       const Value reply =
                           Json::parse(std::string(response.body.begin(), response.body.end())).value_or(Value());
                       const bool usable = reply.isObject() && (response.ok() || reply.has("error"));
                       onReply(usable ? reply : Value(Object{{"error", UNREACHABLE}}));
                   });
    }

    // The reply's user is the account, which may come back under the id that the server knew it by.
    void registerAccount(const Account& account, const Value& guest, const Callback<const Value&>& onReply) {
        Value request = credentialsOf(account);
        request.set("name", account.name);
        request.set("guest", guest);
        if (const std::string token = _accounts.recoveryToken(account); !token.empty()) request.set("recovery", token);
        const auto adopt = [this, id = account.id, onReply](const Value& reply) {
            const std::string known = reply["user"]["zezeId"].asString();
            if (!reply.has("error") && !known.empty() && known != id) _accounts.adopt(id, known);
            onReply(reply);
        };
        ask("register", request, {this, adopt});
    }

    // Takes in a user as the server describes it, its picture being a path there.
    Value remember(Value user) {
        if (const std::string picture = user["picture"].asString(); picture.starts_with("/")) {
            user.set("pictureURL", _serverURL.substr(0, _serverURL.rfind('/')) + picture);
        }
        user.erase("picture");
        _users.set(user["zezeId"].asString(), user);
        return user;
    }

    void fetchUser(const std::string& responseId, const std::string& id) {
        const auto onReply = [this, responseId](const Value& reply) {
            for (const Value& user : reply["users"].items()) {
                const Value known = remember(user);
                _lookedUp.set(known["zezeId"].asString(), known);
            }
            answer(responseId, Object{{"error", reply["error"]}});
        };
        ask("users", Object{{"ids", Value::Array{Value(id)}}}, {this, onReply});
    }

    void fetchFriends(const std::string& responseId) {
        if (_accounts.isGuest()) return answer(responseId, Object());
        const Account account = _accounts.current();
        // This may be another server than the one on which the player logged in, and which knows the name.
        registerAccount(account, {}, {this, [this, account, responseId] {
                                          fetchFriendsAfter(std::make_shared<Gathering>(account, responseId), {});
                                      }});
    }

    // The server lists them a page at a time, each naming the id after which the next one starts; the friends are
    // taken once the last page has come, so that a failure halfway keeps those known before. A server that names
    // pages without end, or sends pages of any length, costs no more than the bounds: the first MOST_FRIENDS in its
    // order, from MOST_FRIEND_PAGES pages at most, each of MOST_PAGE_BYTES at most.
    struct Gathering {
        Account account;
        std::string responseId;
        Value::Array friends;
        int pages = 0;
    };

    void fetchFriendsAfter(const std::shared_ptr<Gathering>& gathering, const std::string& after) {
        Value request = credentialsOf(gathering->account);
        if (!after.empty()) request.set("after", after);
        const auto onReply = [this, gathering, after](const Value& reply) {
            Gathering& gathered = *gathering;
            if (reply.has("error") || gathered.account.id != _accounts.current().id) {
                return answer(gathered.responseId, Object{{"error", reply["error"]}});
            }
            for (const Value& user : reply["friends"].items()) {
                if (gathered.friends.size() >= MOST_FRIENDS) break;
                gathered.friends.push_back(user);
            }
            // Each page starts further on, so that a server that names the same page again ends the list.
            const std::string next = reply["next"].asString();
            if (next > after && ++gathered.pages < MOST_FRIEND_PAGES && gathered.friends.size() < MOST_FRIENDS) {
                return fetchFriendsAfter(gathering, next);
            }
            // Only those whom the list names, and those looked up since the list before, are known from now on.
            _friends = Value::Array();
            _users = std::exchange(_lookedUp, {});
            for (Value& user : gathered.friends) _friends.push(remember(std::move(user)));
            gathered.friends.clear();
            answer(gathered.responseId, Object{{"error", Value()}});
        };
        ask("friends", request, {this, onReply}, MOST_PAGE_BYTES);
    }

    SocialAccounts _accounts;
    std::string _serverURL;
    Ref<SocialSheet> _sheet;
    // By id: the friends of the last list, and the users looked up since.
    Value _users;
    // The users looked up since the last list of friends, by id.
    Value _lookedUp;
    // Absent until they have been fetched for the current user.
    Value _friends;
};

} // namespace

void install() {
    NativeExtension::install(EXTENSION_ID, [](const std::string&) -> Ref<ExtensionContext> { return make<Service>(); });
}

} // namespace platform::SocialLogin
