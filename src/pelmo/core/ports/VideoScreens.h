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
    // As DailyVideoManager's: the player has paid before; a video of extra cards is left, and chance allows it.
    virtual bool getMonetizer() { return false; }
    virtual bool canPlayerWatchPlus5RandomVideo() { return false; }
    virtual bool playerCanGetVideo(const std::string& /*placement*/) { return false; }
    // Calls back when the offer is dismissed, or its reward has been claimed.
    virtual void showRewardVideoPopup(const std::string& /*placement*/, const Callback<>& onComplete) { onComplete(); }
    virtual bool offerShowing() { return false; }
    // As DailyVideoManager's.
    virtual bool canViewVideoByType(int /*type*/) { return false; }
    // RewardedVideoInterface has a lastError.
    virtual bool lastVideoFailed() { return false; }

    // Videos of the daily hub remain, or its completion prize waits.
    virtual bool hasDailyVideosOrPrize() { return false; }
    // Opens DailyVideoDashboard, unless it is open.
    virtual void showDailyVideoDashboard(const Callback<>& onClose) { onClose(); }
};
