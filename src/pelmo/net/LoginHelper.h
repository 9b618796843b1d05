// Whether and how the player is logged in. Every answer is read afresh from the login services.
#pragma once

namespace LoginHelper {

// With a named account of the social-login service, not as its guest.
bool isLoggedInWithZeze();
bool isZezeGuest();
// With the maker's own account.
bool isLoggedInWithTVLID();
bool isLoggedIn();
bool isFacebookConnected();

} // namespace LoginHelper
