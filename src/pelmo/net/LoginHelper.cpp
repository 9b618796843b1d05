// Whether and how the player is logged in.
#include "pelmo/net/LoginHelper.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

bool hasZezeProfile() {
    return ZezeRerovivad::isSupported() && !ZezeRerovivad::getZezeID().empty();
}

} // namespace

// Both flags are read and logged first, even when there is no profile. A login counts only with a
// supported service, a Zeze id and no guest flag, so a guest who reports being logged in still
// gets false.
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
    return TVLIDInterface::isAuthed();
}

bool LoginHelper::isLoggedIn() {
    return isLoggedInWithZeze() || isLoggedInWithTVLID();
}

bool LoginHelper::isFacebookConnected() {
    return ZezeRerovivad::isFacebookConnected();
}

bool LoginHelper::isGplusConnected() {
    return ZezeRerovivad::isGooglePlusConnected();
}

bool LoginHelper::shouldShowLogin() {
    // cmp_greater compares by value whatever the signedness of the two types, so a negative hole
    // id stays below the threshold. The hole equal to the threshold does not ask yet.
    return std::cmp_greater(PlayerData::port().currentHoleID(), GameSettings::ShowLoginLevelThreshold) && !isLoggedIn();
}

std::string LoginHelper::getLoginName() {
    if (isLoggedInWithZeze()) {
        const std::string name = ZezeRerovivad::getDisplayName();
        return name.empty() ? "YOU" : name;
    }
    if (isLoggedInWithTVLID()) {
        const std::string& email = TVLIDInterface::Email;
        // Shows the part before the '@', so "sam@host" gives "sam". A text without '@' is kept
        // whole, since find then returns npos, and one that begins with '@' is kept too, as its
        // first part would be empty.
        return email.starts_with('@') ? email : email.substr(0, email.find('@'));
    }
    const std::string tag = PlayerData::port().shownWizzleTag();
    return tag.empty() ? L["YOU"] : tag;
}

std::string LoginHelper::getPictureURL() {
    return ZezeRerovivad::getProfilePicURL();
}
