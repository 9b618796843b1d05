// What the game knows of one friend, or of the player.
#pragma once

#include "base/Callback.h"

#include <string>

namespace clips {
class DisplayObject;
}

class FriendData : public RefCounted {
public:
    // As analytics name the user.
    std::string userIDText() const;
    // Empty for none.
    const std::string& profilePicURL() const { return _profilePicURL; }
    // Hands over the picture at that width once it has loaded, perhaps at once; an empty Ref when it is missing.
    void getProfilePic(int size, const Callback<Ref<clips::DisplayObject>>& onPicAvailable);

private:
    std::string _profilePicURL;
};
