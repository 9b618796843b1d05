// Fetching everything anew, after a long absence or at the map's request.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

// AppFlows describes all but the first.
namespace Refresh {

// Calls back once with the social friends: an empty list for a guest, and no list after a time-out.
void refreshFriends(const Callback<const Value&>& onGotFriends);
void updateFriends();

void refreshAfterSleep(bool background = false, bool showErrorIfUnableToConnect = false,
                       const Callback<>& onRefreshComplete = {});
void forceLoadContent(const Callback<>& onLoadComplete = {});

} // namespace Refresh
