// The dialog that claims an awarded item: a friend's gift, the daily reward, or the prize of a notification.
#include "pelmo/screens/rewards/RewardScreen_v2.h"

#include "messages/proto/prizes.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

using namespace PremiumItems;

// Frames of the prize array. Cards and lives have one for each count up to MAX_PICTURES.
constexpr int MAX_PICTURES = 5;
// Lives take frames 6 to 10, and tokens the three from 11 on.
constexpr int ONE_LIFE_FRAME = 6;
constexpr int FEW_TOKENS_FRAME = 11;

constexpr double BUSY_AFTER_SECONDS = 0.5;
constexpr double FLY_OUT_SECONDS = 0.2;

// The screen made last. The reference is weak, so it does not keep a screen alive.
WeakRef<RewardScreen_v2> current;

} // namespace

Ref<RewardScreen_v2> RewardScreen_v2::show(RewardClaim claim, const Callback<>& onShow) {
    const auto screen = make<RewardScreen_v2>(std::move(claim));
    screen->show(onShow);
    return screen;
}

Ref<RewardScreen_v2> RewardScreen_v2::showChainable(RewardClaim claim, bool distributed, const Callback<>& onShow) {
    const auto screen = make<RewardScreen_v2>(std::move(claim));
    // Set before show(), so that the dialog opens with its close button and the right caption.
    screen->_dialogStyle.showCloseButton = true;
    screen->prizeDistributed = distributed;
    screen->show(onShow);
    return screen;
}

Ref<RewardScreen_v2> RewardScreen_v2::dialog() {
    return current.lock();
}

// The base is initialised before _claim, so the item id is read before the claim is moved from.
RewardScreen_v2::RewardScreen_v2(RewardClaim claim)
    : ItemDialogBase_v2(claim.itemID, "link_dialog_claimPrize")
    , _claim(std::move(claim)) {
    _claim.onClaimPrize = _claim.onClaimPrize.retained();
    // A friend's gift is titled with the friend's name.
    if (_claim.notificationId == RewardClaim::FRIEND_GIFT) cutTitle();
    showCounterOfItem();
    current = this;
}

// ---- What it says

int RewardScreen_v2::itemFrame() const {
    // Three lives give frame 8, and twelve are held to five, frame 10. A quantity of 0 is drawn as
    // one.
    const int pictures = std::clamp(quantity(), 1, MAX_PICTURES);
    if (_itemID == ITEMID_LIFE) return ONE_LIFE_FRAME + pictures - 1;
    // Each comparison adds one frame: 50 tokens show 11, 51 show 12 and 101 show 13.
    if (_itemID == ITEMID_TOKENS) return FEW_TOKENS_FRAME + (quantity() > 50) + (quantity() > 100);
    return _itemID == ITEMID_STAR || BuffDefHandler::isBuff(_itemID) ? ItemDialogBase_v2::itemFrame() : pictures;
}

std::string RewardScreen_v2::titleText() const {
    return _claim.title.empty() ? ItemDialogBase_v2::titleText() : _claim.title;
}

std::string RewardScreen_v2::bodyText() const {
    // A text in the claim wins. Otherwise the sentence is chosen by item, with a separate key for
    // a quantity of exactly one.
    if (!_claim.text.empty()) return _claim.text;
    const bool one = quantity() == 1;
    switch (_itemID) {
    case ITEMID_LIFE: return L(one ? "DAILY_EARN_LIFE" : "DAILY_EARN_LIVES", {{"num", quantity()}});
    case ITEMID_TOKENS: return L(one ? "DAILY_EARN_TOKENS_SINGULAR" : "DAILY_EARN_TOKENS", {{"num", quantity()}});
    case ITEMID_STAR: return L(one ? "DAILY_EARN_STAR" : "DAILY_EARN_STARS", {{"num", quantity()}});
    default: break;
    }
    const std::string name =
        BuffDefHandler::isBuff(_itemID) ? L[one ? "PERKS_BUFFS_SINGULAR" : "PERKS_BUFFS"] : getName(_itemID);
    return L(one ? "DAILY_EARN_POWERUP" : "DAILY_EARN_POWERUPS", {{"powerup", name}, {"num", quantity()}});
}

std::string RewardScreen_v2::buttonText() const {
    // Once the prize is handed over, this caption hides any failure caption left in _captionKey.
    return L[prizeDistributed ? "PRIZE_CLAIMED" : _captionKey];
}

// ---- Claiming

void RewardScreen_v2::onButtonClicked() {
    // _claiming holds back further presses while an answer is awaited. showFailure() releases it
    // only where another try makes sense.
    if (_claiming || prizeDistributed || isClosing()) return;
    _claiming = true;
    using Self = RewardScreen_v2;
    if (_claim.notificationId == RewardClaim::FRIEND_GIFT) {
        FriendsList::acceptGift(_claim.giftId, {this, &Self::onGiftAccepted});
    } else if (_claim.notificationId == RewardClaim::DAILY_CHALLENGE) {
        // The daily reward sends no request from here. The dialog flies out while the reward is on
        // its way, and onCollected() closes it afterwards.
        collectRewards({this, &Self::onCollected});
        updateActionButton();
        leaveScreen();
    } else {
        // A reply within half a second cancels this call, so a quick claim never dims the screen.
        TimeMan::callAfter(&RefreshingData::showDimmed, BUSY_AFTER_SECONDS);
        // The inbox must learn of the claim even when the dialog has gone by then.
        const Callback<const msg::ClaimPrizeReply*> onReply{this, &Self::onClaimPrizeReply};
        PlayerItems::claimPrize(msg::ClaimPrize::NOTIFICATION, _claim.notificationId, onReply.retained());
    }
}

void RewardScreen_v2::onGiftAccepted(const ServerError* error) {
    if (isClosing()) return;
    if (!error) {
        collectRewards({this, &RewardScreen_v2::onCollected});
        return updateActionButton();
    }
    // A full store of the item or an expired gift is final, and the button stays blocked. Any
    // other error leaves it open for another try.
    switch (error->errorID) {
    case msg::ErrorReply::FULL: return showFailure("FULL", false, error);
    case msg::ErrorReply::GIFT_EXPIRED: return showFailure("EXPIRED", false, error);
    default: return showFailure("ERROR", true, error);
    }
}

void RewardScreen_v2::onClaimPrizeReply(const msg::ClaimPrizeReply* reply) {
    // Both steps are needed: the reply may come before the dimming is due, or after it is already
    // on screen.
    TimeMan::cancelCall(&RefreshingData::showDimmed);
    RefreshingData::clear();
    if (!reply || reply->prize().empty()) return showFailure("ERROR", true, nullptr);
    _claiming = false;
    if (reply->reason() != msg::ClaimPrize::NOTIFICATION) return;

    // The inbox entry is marked before the dialog's state is looked at. Closing early loses only
    // the show of the reward arriving.
    if (const auto entry = Inbox::getNotificationByReplyId(reply->id())) Inbox::markClaimed(*entry);
    const msg::Prize& prize = reply->prize(0);
    EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                            "notification", Value::Object{{"temporary", 0}});
    if (!isClosing()) collectRewards({this, &RewardScreen_v2::onCollected});
}

void RewardScreen_v2::showFailure(const char* captionKey, bool mayRetry, const ServerError* error) {
    // Left true after a final failure, which makes onButtonClicked() ignore every later press.
    _claiming = !mayRetry;
    _captionKey = captionKey;
    updateActionButton(!mayRetry);
    // Called without being used up, unlike in onCollected(), so that a second attempt can still
    // report its result.
    _claim.onClaimPrize(error);
}

// It stays open, and so keeps the counter on screen until the reward has arrived.
void RewardScreen_v2::leaveScreen() {
    setInteractive(false);
    // The dialog is already out of sight when close() comes, so a closing animation would have
    // nothing to show.
    setNoClosingAnimation(true);
    // An entrance still running would go on moving the dialog against the flight out.
    stopTween(_easeIn);
    returnBackdrop();
    // Ends one background height above zero: a background 600 high goes to y -600.
    GenericEaser::ease(this, FLY_OUT_SECONDS, GenericEaser::ACCEL)
        ->addProp("y", y(), -_dialogBackground->pictureSize().y);
}

void RewardScreen_v2::onCollected() {
    updateActionButton();
    // A null error reports success. This must come before close(), which clears the callback.
    _claim.onClaimPrize.callOnce(nullptr);
    if (_claim.notificationId == RewardClaim::DAILY_CHALLENGE && !isClosing()) close();
}

void RewardScreen_v2::close(const Callback<>& onClose) {
    const bool unclaimedDaily = _claim.notificationId == RewardClaim::DAILY_CHALLENGE && !prizeDistributed;
    // Dismissing a shown daily reward other than by its close button, or while chaining, collects
    // it instead of closing. onCollected() then calls close() again.
    if (unclaimedDaily && showing() && !isChaining() && !closedWithCloseButton())
        return collectRewards({this, &RewardScreen_v2::onCollected});
    // A newer screen may have taken over `current` by now, and it must not be forgotten when an
    // older one closes.
    if (dialog().get() == this) current = {};
    // An answer that arrives after closing no longer reaches the caller.
    _claim.onClaimPrize = nullptr;
    ItemDialogBase_v2::close(onClose);
}
