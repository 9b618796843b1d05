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
    const std::string& name() const { return _name; }
    const std::string& zezeID() const { return _zezeID; }
    bool isSelf() const;
    // 0 without a result.
    int getHoleScore(int holeid) const;
    // Empty for none.
    const std::string& profilePicURL() const { return _profilePicURL; }
    // Hands over the picture at that width once it has loaded, perhaps at once; an empty Ref when it is missing.
    void getProfilePic(int size, const Callback<Ref<clips::DisplayObject>>& onPicAvailable);

private:
    std::string _name;
    std::string _zezeID;
    std::string _profilePicURL;
};
