// Answers the other features' requests for rewarded videos.
#pragma once

#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/native/VideoService.h"
#include "pelmo/screens/video/DailyVideoDashboard.h"
#include "pelmo/screens/video/RewardVideoPopup.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"

// Forwards each request to the daily video model, the video service, the show in
// RewardedVideoInterface or one of the video screens. It holds no state: whether a video or an
// offer is up is asked afresh on each call.
class VideoScreensPort : public VideoScreens {
public:
    void initDailyVideos() override { DailyVideoManager::init(); }
    void reloadDailyVideo() override { DailyVideoManager::reloadDailyVideo(); }
    bool getMonetizer() override { return DailyVideoManager::getMonetizer(); }
    bool canPlayerWatchPlus5RandomVideo() override { return DailyVideoManager::canPlayerWatchPlus5RandomVideo(); }
    bool canViewVideoByType(int type) override { return DailyVideoManager::canViewVideoByType(type); }

    // Asked for after every load of the game data.
    void initializeForUser(const std::string& zezeID) override {
        // Without this check every reload would register the user and the show's event handler
        // with the service again.
        if (!VideoService::isInitialized()) RewardedVideoInterface::initializeForUser(zezeID);
    }
    void onSuspend() override { VideoService::onSuspend(); }
    void onResume() override { VideoService::onResume(); }
    bool videoShowing() override { return RewardedVideoInterface::pendingVideoShowing(); }
    // Tells only of a show that reported an error. A video closed without its reward is no failure
    // here, and the next showVideo() wipes the answer.
    bool lastVideoFailed() override { return RewardedVideoInterface::lastError().has_value(); }
    bool playerCanGetVideo(const std::string& placement) override {
        return RewardedVideoInterface::playerCanGetVideo(placement);
    }

    void offerVideo(const std::string& placement, const Callback<>& onWatched) override {
        showRewardVideoPopup(placement, onWatched);
    }
    void showRewardVideoPopup(const std::string& placement, const Callback<>& onComplete) override {
        make<RewardVideoPopup>(placement, onComplete)->show();
    }
    // The pop-up is reached through a weak reference, so this turns false once it is gone.
    bool offerShowing() override { return static_cast<bool>(RewardVideoPopup::instance.lock()); }
    void closeOffer() override {
        // The locked reference holds the pop-up for the length of the call; with none open,
        // nothing happens.
        if (const auto offer = RewardVideoPopup::instance.lock()) offer->close();
    }

    bool hasDailyVideosOrPrize() override {
        return DailyVideoManager::hasDailyHubVideosToWatch() || DailyVideoManager::getDailyCompletionPrize();
    }
    void showDailyVideoDashboard(const Callback<>& onClose) override { DailyVideoDashboard::open(onClose); }
};
