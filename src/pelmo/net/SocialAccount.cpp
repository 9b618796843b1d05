// What signing in needs of the social-login service.
#include "pelmo/net/SocialAccount.h"

#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"

// Answers the sign-in questions by asking LoginHelper and ZezeRerovivad anew at each call, so
// nothing is kept here that could go stale after a login or logout.
bool SocialAccount::canSignIn() {
    return LoginHelper::isLoggedInWithZeze() || LoginHelper::isZezeGuest();
}

SocialAccount::User SocialAccount::user() {
    return {ZezeRerovivad::getZezeID(), ZezeRerovivad::getEmail(), ZezeRerovivad::isGuest()};
}

void SocialAccount::getAuthToken(const Callback<const std::string&>& onToken) {
    ZezeRerovivad::getAuthToken(onToken);
}
