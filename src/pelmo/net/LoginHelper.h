// Whether and how the player is logged in, and the flows that change it. Every answer is read afresh from the login
// services.
#pragma once

#include "base/Callback.h"

#include <string>

namespace LoginHelper {

// With a named account of the social-login service, not as its guest.
bool isLoggedInWithZeze();
bool isZezeGuest();
// With the maker's own account.
bool isLoggedInWithTVLID();
bool isLoggedIn();
bool isFacebookConnected();
bool isGplusConnected();
// The player is past the first holes, and still not logged in.
bool shouldShowLogin();

// Never empty for a guest or a social account.
std::string getLoginName();
// Empty for none.
std::string getPictureURL();

// Each flow starts with an online check, shows its own errors, and calls its continuation exactly once: after a login,
// when the new player's data has arrived. The owner of the continuation is kept alive until then.
void startGenericLogin(const Callback<>& onUpdateComplete = {});
// These two connect the provider to the account of a player who is logged in already.
void startFacebookLogin(const Callback<>& onUpdateComplete = {});
void startGoogleLogin(const Callback<>& onUpdateComplete = {});
// The one place to log out. For a player who is not logged in, the login.
void showAccountSettings(const Callback<>& onDone = {});
// Does nothing, and says so.
inline bool logout() {
    return false;
}

// Both turn all player state over to whoever is current now, and drop the server session. Only the first fetches the
// new player's data.
void onLogin(const Callback<>& onUpdateComplete = {});
void onLogout();

} // namespace LoginHelper
