// The game's one door to the social-login service.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <string>

// Users are objects with the keys that Zeze.h lists; a missing user or list is a value that is not set. A completion
// runs at most once, and its owner is kept alive until then. Where the service is not supported, logins, connects,
// the account screen and the token are never answered: ask isSupported first.
namespace ZezeRerovivad {

// Whether it worked, and else the service's error text, which may be empty.
using OnResult = Callback<bool, const std::string&>;
using OnUsers = Callback<const Value&>;

// Configuration, read by init.
extern std::string FacebookAppId;
extern std::string TwitterKey;
extern std::string TwitterSecret;

bool isSupported();
// The service is looked for beside GameSettings::ServerURL, which must be set by now.
void init(const Callback<bool>& onInitted);

// ---- The current user

// A guest of the service is logged in too; LoginHelper has the player's view.
bool isLoggedIn();
bool isGuest();
// Of the cached profile; empty when it has none.
std::string getZezeID();
std::string getDisplayName();
std::string getProfilePicURL();
std::string getFBUID();
std::string getGplusID();
std::string getTVLID();
std::string getEmail();
// Reads the profile afresh from the service.
Value getUserProfile();
void makeGuestProfile();

// The secret with which the game server signs the user in, or an empty text. Never log it.
void getAuthToken(const Callback<const std::string&>& onComplete);
void verifyLoginAuth(const Callback<bool>& callback);
void getAndroidPermissions(const OnResult& onComplete);

// ---- Logging in and out. LoginHelper has the flows that the player sees.

// Waits, for 10 seconds at most, until the service has logged its guest in.
void loginAsGuest(const Callback<>& onLogin = {});
void showLoginScreen(const OnResult& onComplete);
void loginWithFacebook(const OnResult& onComplete);
void loginWithGoogle(const OnResult& onComplete);
void connectToFacebook(const OnResult& onComplete);
void connectToGooglePlus(const OnResult& onComplete);
void logout();
// True when the screen left the service without a user. A user who has changed shows in getZezeID.
void showAccountScreen(const Callback<bool>& onDone);

// ---- Friends and other users

bool isFacebookConnected();
bool isGooglePlusConnected();
Value getCachedGameFriends();
void getGameFriends(const OnUsers& callback);
void getFacebookFriends(const OnUsers& callback);
void getFacebookInvitableFriends(const OnUsers& callback);
// Gives the error text, empty when the request went out.
void sendFacebookRequest(const std::string& type, const std::vector<std::string>& fbuidList, const std::string& title,
                         const std::string& message, const Callback<const std::string&>& callback);
void processIncomingFacebookRequest(const std::string& url, const Callback<const Value&>& callback);
// Gives the user and the id asked for; at once for a user who was found before.
void getUser(const std::string& zezeID, const Callback<const Value&, const std::string&>& callback);
// Gives an object of the users who were found, by their ids.
void getUsers(const std::vector<std::string>& zezeIDs, const OnUsers& callback);

} // namespace ZezeRerovivad
