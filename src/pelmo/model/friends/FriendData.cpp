// What the game knows of one friend, or of the player.
#include "pelmo/model/friends/FriendData.h"

#include "base/Log.h"
#include "platform/clips/DisplayObject.h"

std::string FriendData::userIDText() const {
    notYetBuilt("FriendData::userIDText");
    return {};
}

void FriendData::getProfilePic(int, const Callback<Ref<clips::DisplayObject>>& onPicAvailable) {
    notYetBuilt("FriendData::getProfilePic");
    onPicAvailable({});
}

bool FriendData::isSelf() const {
    notYetBuilt("FriendData::isSelf");
    return false;
}

int FriendData::getHoleScore(int) const {
    notYetBuilt("FriendData::getHoleScore");
    return 0;
}
