// The game's one door to the social-login service.
#include "pelmo/native/ZezeRerovivad.h"

#include "base/Log.h"

namespace ZezeRerovivad {

bool isSupported() {
    notYetBuilt("ZezeRerovivad::isSupported");
    return false;
}

bool isLoggedIn() {
    notYetBuilt("ZezeRerovivad::isLoggedIn");
    return false;
}

bool isGuest() {
    notYetBuilt("ZezeRerovivad::isGuest");
    return true;
}

std::string getZezeID() {
    notYetBuilt("ZezeRerovivad::getZezeID");
    return {};
}

std::string getEmail() {
    notYetBuilt("ZezeRerovivad::getEmail");
    return {};
}

void getAuthToken(const Callback<const std::string&>& onComplete) {
    notYetBuilt("ZezeRerovivad::getAuthToken");
    onComplete({});
}

} // namespace ZezeRerovivad
