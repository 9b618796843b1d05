// The offers and rewards of videos.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class VideoScreens : public Port<VideoScreens> {
public:
    // As DailyVideoManager's init and reloadDailyVideo.
    virtual void initDailyVideos() {}
    virtual void reloadDailyVideo() {}

    // As RewardedVideoInterface's methods of the same names; nothing where rewarded videos are not supported.
    virtual void initializeForUser(const std::string& /*zezeID*/) {}
    virtual void onSuspend() {}
    virtual void onResume() {}
    virtual bool videoShowing() { return false; }

    // Opens RewardVideoPopup, and closes it when it is open.
    virtual void offerVideo(const std::string& /*placement*/, const Callback<>& /*onWatched*/) {}
    virtual void closeOffer() {}
};
