// The social-login service's friends, its other users, and requests to them.
#include "base/Log.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/native/ZezeState.h"

#include <algorithm>

namespace ZezeRerovivad {

namespace {

void getFacebookList(void (Zeze::*fetch)(const Zeze::OnUsers&), const OnUsers& callback) {
    if (getFBUID().empty() || !state().ZezeInst) return callback(Value::Array());
    (state().ZezeInst.get()->*fetch)([done = callback.retained()](const Value& friends) { done(friends); });
}

} // namespace

bool isFacebookConnected() {
    return state().ZezeInst && state().ZezeInst->isProviderReady(ZezeProviderType::Facebook);
}

bool isGooglePlusConnected() {
    return state().ZezeInst && state().ZezeInst->isProviderReady(ZezeProviderType::GooglePlus);
}

Value getCachedGameFriends() {
    return state().ZezeInst ? state().ZezeInst->contactsGetThisApp() : Value(nullptr);
}

// Without the service nobody is known, which is not the same as a list of nobody. The users looked up before are
// looked up again after each list, so that those whom it no longer names are not kept.
void getGameFriends(const OnUsers& callback) {
    if (!state().ZezeInst) return callback(Value());
    if (isGuest()) return callback(Value::Array());
    state().ZezeInst->contactsUpdateThisApp([done = callback.retained()] {
        state().UserCache = Value();
        done(getCachedGameFriends());
    });
}

void getFacebookFriends(const OnUsers& callback) {
    getFacebookList(&Zeze::getFacebookFriends, callback);
}

void getFacebookInvitableFriends(const OnUsers& callback) {
    getFacebookList(&Zeze::getFacebookInvitableFriends, callback);
}

void sendFacebookRequest(const std::string& /*type*/, const std::vector<std::string>& fbuidList,
                         const std::string& title, const std::string& message,
                         const Callback<const std::string&>& callback) {
    if (!state().ZezeInst) return callback({});
    state().ZezeInst->sendFacebookRequest(fbuidList, title, message, callback);
}

void processIncomingFacebookRequest(const std::string& url, const Callback<const Value&>& callback) {
    if (!state().ZezeInst) return callback(nullptr);
    state().ZezeInst->processIncomingFacebookRequest(url, callback);
}

void getUser(const std::string& zezeID, const Callback<const Value&, const std::string&>& callback) {
    if (const Value cached = state().UserCache[zezeID]; cached.isSet()) return callback(cached, zezeID);
    if (!state().ZezeInst || !isSupported()) return callback(nullptr, zezeID);

    state().ZezeInst->updateUser(zezeID, [zezeID, done = callback.retained()](const std::string& error) {
        const Value user = state().ZezeInst->getUser(zezeID);
        state().UserCache.set(zezeID, user);
        if (!user.isSet() || !error.empty()) {
            Log::debug("ZEZE: Error acquiring user information for id (" + zezeID + ").");
            Log::debug("Code: " + (error.empty() ? "NO ERROR FOUND" : error));
        }
        done(user, zezeID);
    });
}

void getUsers(const std::vector<std::string>& zezeIDs, const OnUsers& callback) {
    struct Lookup {
        Value users = Value::Object();
        ptrdiff_t awaited = 0;
    };
    const auto lookup = std::make_shared<Lookup>();
    lookup->awaited = std::ssize(zezeIDs) - std::count(zezeIDs.begin(), zezeIDs.end(), "");
    if (lookup->awaited == 0) return callback(lookup->users);

    const auto onUser = [lookup, done = callback.retained()](const Value& user) {
        if (user.isSet()) lookup->users.set(user["zezeId"].asString(), user);
        if (--lookup->awaited == 0) done(lookup->users);
    };
    // A copy, since the last answer may come at once and its receiver may own the list.
    for (const std::string& id : std::vector(zezeIDs)) {
        if (!id.empty()) getUser(id, onUser);
    }
}

} // namespace ZezeRerovivad
