// Whether and how the player is logged in.
#include "pelmo/net/LoginHelper.h"

#include "base/Log.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

bool hasZezeProfile() {
    return ZezeRerovivad::isSupported() && !ZezeRerovivad::getZezeID().empty();
}

} // namespace

bool LoginHelper::isLoggedInWithZeze() {
    const bool loggedIn = ZezeRerovivad::isLoggedIn();
    const bool guest = ZezeRerovivad::isGuest();
    Console::info(fmt::format("isLoggedInWithZeze: {}, guest: {}", loggedIn, guest));
    return hasZezeProfile() && loggedIn && !guest;
}

bool LoginHelper::isZezeGuest() {
    return hasZezeProfile() && ZezeRerovivad::isGuest();
}

bool LoginHelper::isLoggedInWithTVLID() {
    return !TVLIDInterface::AccessToken.empty();
}

bool LoginHelper::isLoggedIn() {
    return isLoggedInWithZeze() || isLoggedInWithTVLID();
}

bool LoginHelper::isFacebookConnected() {
    notYetBuilt("LoginHelper::isFacebookConnected");
    return false;
}
