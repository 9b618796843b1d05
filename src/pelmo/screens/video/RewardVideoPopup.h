// Offers the video of a placement, plays it and has its reward claimed.
#pragma once

#include "pelmo/screens/rewards/RewardFlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class RewardVideoPopup : public NewDialogBase {
public:
    // From its construction until it closes.
    static inline WeakRef<RewardVideoPopup> instance;

    // `onComplete` runs once, when the offer is over, with or without a reward; also when something else, the app's
    // suspension for one, closes the offer before its video has begun. Closed while its video shows, after the video.
    explicit RewardVideoPopup(std::string placement, const Callback<>& onComplete = {});

    // A placement without a prize ends the offer unseen.
    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;

private:
    void createDialogElements() override;
    void onClickPlay();
    void playVideo();
    void onVideoClosed();

    std::string _placement;
    std::optional<Reward> _reward;
    Callback<> _onCompleteVideo;
    // The service has been asked for the video, and answers when the show is over.
    bool _videoAsked = false;
};
