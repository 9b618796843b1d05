// What the server knows of this player: fetched after signing in, and handed to its owners.
#pragma once

#include "base/Callback.h"

namespace msg {
class GetGameDataReply;
}

// AppFlows describes each of these.
namespace GameData {

void onSignedIn();
void onConnected(bool success);

void getGameDataFromServer(const Callback<>& onDone = {});
void onGetGameDataReply(const msg::GetGameDataReply& reply);
void refreshGifts();

} // namespace GameData
