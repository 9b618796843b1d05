// Offers the video of a placement.
#include "pelmo/screens/video/RewardVideoPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/video/DailyVideoDashboard.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "zeph/console/Console.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr char LAYOUT[] = "link_rewardVideo_popup";
constexpr double FLY_OUT_SECONDS = 0.2;

// Keys of localized strings, not the words themselves. With namesItem the body also takes the
// item's name.
struct Wording {
    const char* title;
    const char* body;
    bool namesItem = false;
};

// Only a quantity of exactly 1 counts as singular, so 0 reads as plural. Tokens, PLUS5, random
// items and sticker packs have one wording for any quantity.
Wording wordingOf(Reward prize) {
    using namespace PremiumItems;
    const bool one = prize.quantity == 1;
    switch (prize.item) {
    case ITEMID_LIFE:
        return one ? Wording{"VIDEO_LIVES_TITLE_SINGULAR", "VIDEO_LIVES_BODY_SINGULAR"}
                   : Wording{"VIDEO_LIVES_TITLE_PLURAL", "VIDEO_LIVES_BODY_PLURAL"};
    case ITEMID_TICKET:
        return one ? Wording{"VIDEO_TICKETS_TITLE_SINGULAR", "VIDEO_TICKETS_BODY_SINGULAR"}
                   : Wording{"VIDEO_TICKETS_TITLE_PLURAL", "VIDEO_TICKETS_BODY_PLURAL"};
    case ITEMID_TOKENS: return {"VIDEO_TOKENS_TITLE_PLURAL", "VIDEO_TOKENS_BODY_PLURAL"};
    case ITEMID_PLUS5: return {"VIDEO_PLUS5_TITLE", "VIDEO_PLUS5_BODY"};
    case ITEMID_RANDOM_ITEM: return {"VIDEO_RANDOM_TITLE", "VIDEO_RANDOM_BODY"};
    case ITEMID_STICKEM_PACK: return {"VIDEO_STICKEM_TITLE", "VIDEO_STICKEM_BODY"};
    // The title is the same for one and for many; only the body differs. This is the one case that
    // names the item.
    default: return {"VIDEO_DEFAULT_TITLE", one ? "VIDEO_ITEMS_BODY_SINGULAR" : "VIDEO_ITEMS_BODY_PLURAL", true};
    }
}

} // namespace

// The prize is looked up with the member _placement, because the parameter has been moved from by
// then. This needs _placement to stay declared before _reward.
RewardVideoPopup::RewardVideoPopup(std::string placement, const Callback<>& onComplete)
    : NewDialogBase(LAYOUT)
    , _placement(std::move(placement))
    , _reward(RewardedVideoInterface::getPlacementPrize(_placement))
    , _onCompleteVideo(onComplete.retained()) {
    Console::info("Offering video for " + _placement);
    setName("videoOffer");
    _hudState = HUDState::createHiddenState(this);
    if (_reward) setDialogTitle(L[wordingOf(*_reward).title]);
    // Set on construction, not on show, so that an offer still waiting in the queue can be found
    // too.
    instance = this;
}

void RewardVideoPopup::show(const Callback<>& onShow) {
    if (_reward) return NewDialogBase::show(onShow);
    // Holds the pop-up until the end of the method, since the callback or the queue may let go of
    // the last other reference.
    const Ref<RewardVideoPopup> self = this;
    // Cleared before the callback, so that a new offer made in it is not wiped from `instance`
    // afterwards.
    instance = {};
    _onCompleteVideo.callOnce();
    // The base's show is not reached on this path, so the queue has to be told that this dialog is
    // over before it can move on.
    if (isQueued()) NewDialogQueue::onDialogClosed(self);
}

void RewardVideoPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    // Without a prize it never shows, and has nothing to word.
    if (!_reward) return;
    const Reward& prize = *_reward;
    // Empty for a wording that does not name the item. Three of an item without a case of its own
    // give VIDEO_ITEMS_BODY_PLURAL with the value 3 and the item's name.
    const std::string item = wordingOf(prize).namesItem ? PremiumItems::getName(prize.item) : "";
    const std::string body = L(wordingOf(prize).body, {{"value", prize.quantity}, {"item", item}});
    // The layout's button is left out of the picture because a live one is installed in its place
    // below.
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList().setText("inst_text1", body).hideElement("inst_okButton"));
    prepareAndInstallStretchableButton("inst_okButton", {this, &RewardVideoPopup::onClickPlay}, L["VIDEO_PLAY_BUTTON"],
                                       {.jiggly = true});
}

void RewardVideoPopup::onClickPlay() {
    if (isClosing() || !interactive()) return;
    // Stops a second press during the flight, and makes onClickClose ignore the player from here
    // on.
    setInteractive(false);
    // It stays open above the screen until the video is over, and so has no flight left to make.
    setNoClosingAnimation(true);
    // Flies up by its own background's height beyond the top, and asks for the video only once it
    // is there.
    GenericEaser::ease(this, FLY_OUT_SECONDS, GenericEaser::ACCEL, {this, &RewardVideoPopup::playVideo})
        ->addProp("y", y(), -_dialogBackground->pictureSize().y);
}

// If something closed the pop-up during the flight, close has already run the callback, and no
// video must follow.
void RewardVideoPopup::playVideo() {
    if (isClosing()) return;
    // Set before the request, so that a close from then on leaves the callback to onVideoClosed.
    _videoAsked = true;
    if (!RewardedVideoInterface::showVideo(_placement, {this, &RewardVideoPopup::onVideoClosed}))
        showVideoUnavailable();
}

// Also reached when the pop-up was closed during its video: close then returns at once, and the
// callback, which it had left alone, is still here to be run.
void RewardVideoPopup::onVideoClosed() {
    const Callback<> done = std::exchange(_onCompleteVideo, {});
    close();
    if (!RewardedVideoInterface::completedLastVideo()) return done();
    // `done` is captured by value because the claim may outlast this pop-up. It is handed on to
    // exactly one taker: the dashboard if the day's completion prize is waiting, or else it runs
    // directly.
    RewardedVideoInterface::giveVideoReward(_placement, [done] {
        DailyVideoManager::getDailyCompletionPrize() ? DailyVideoDashboard::open(done) : done();
    });
}

// A repeated close does nothing, and its `onClose` is not run. `instance` is cleared only if it
// still points here, since a newer offer may have taken it over.
void RewardVideoPopup::close(const Callback<>& onClose) {
    if (isClosing()) return;
    if (instance.lock() == this) instance = {};
    NewDialogBase::close(onClose);
    // The asker, a lost hole's retry for one, would otherwise wait for good.
    if (!_videoAsked) _onCompleteVideo.callOnce();
}

void RewardVideoPopup::onClickClose() {
    // The back key reaches it even when it has flown out for its video.
    if (isClosing() || !interactive()) return;
    // Keeps the pop-up alive past its own close, as _placement is still read for the report.
    const Ref<RewardVideoPopup> self = this;
    // Run after the report, not by the close.
    const Callback<> done = std::exchange(_onCompleteVideo, {});
    // With _onCompleteVideo emptied above, the callOnce in close finds nothing to run, and `done`
    // is left for the last line.
    NewDialogBase::onClickClose();
    RewardedVideoInterface::reportVideoOffer(false, _placement);
    done();
}
