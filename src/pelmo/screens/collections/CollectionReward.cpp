// A row's reward: its picture, its claim and its flight.
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimText.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/collections/CollectionListItem.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using namespace PremiumItems;

// Draws the reward at a row's arrow, sends the claim when it is tapped, and turns the server's
// reply into an animation. A tap leads from onClickReward through the reply handler to the flight,
// whose landing swaps in the recurring reward and updates the sticker counts. The prize waits in
// _claimed between the reply and the flight, while _recurring decides which reward is drawn. The
// dialog is held weakly, so the steps that may run late look it up again.
constexpr char PRIZE_PART[] = "inst_arrow.inst_prize";
constexpr uint32_t UNEARNED_TINT = 0x999999;
constexpr int LONG_COUNT = 100;
constexpr double LONG_COUNT_SCALE = 0.75;
constexpr double LONG_COUNT_SHIFT = -20;
constexpr double CARD_DELAY = 0.33;
constexpr double CROSS_FADE_SECONDS = 1;

} // namespace

Reward CollectionListItem::shownReward() const {
    if (_recurring) return {_set->rewardItemIDRecurring, _set->rewardQuantityRecurring};
    return {_set->rewardItemID, _set->rewardQuantity};
}

// Tint, name and picture are fixed for the set's state at the time of the call, so a change shows
// only when this runs again. It puts a new container in _reward and leaves the old one to the
// caller.
void CollectionListItem::setRewardImage() {
    const auto dialog = _dialog.lock();
    const Reward reward = shownReward();
    const uint32_t tint = _set->hasUnclaimedReward() ? 0xFFFFFF : UNEARNED_TINT;
    _reward = addChild(make<GlimElementContainer>());
    _reward->setName(_set->hasUnclaimedReward() ? "claim" : "reward");
    _reward->setPosition(placeOf("inst_prize"));
    onTap(_reward, {this, &CollectionListItem::onClickReward});

    if (const auto picture = PrizeSlot::picture(reward.item)) {
        const auto image =
            _reward->addChild(make<GlimImage>(dialog->autoreleaseTexture(GlimUtils::displayObjectToTexture(picture))));
        image->setScale(dialog->getElementScale(PRIZE_PART).x);
        image->setRotation(dialog->getElementRotation(PRIZE_PART));
        image->setTintMult(tint);
    }
    if (reward.quantity <= 1) return;
    const bool isLong = reward.quantity >= LONG_COUNT;
    const auto count = _reward->addChild(make<GlimText>(_numberFont));
    count->setText(Util::quantityFormat(reward.quantity));
    // The count is a child of the reward, so the reward's position is subtracted from the
    // layout's. 99 is drawn at full size, while 100 shrinks to 0.75 and moves 20 units to the
    // left.
    count->setPosition(placeOf("inst_prizeNum") - _reward->position() + Point{isLong ? LONG_COUNT_SHIFT : 0, 0});
    count->setScale(isLong ? LONG_COUNT_SCALE : 1);
    count->setTintMult(tint);
}

void CollectionListItem::onClickReward() {
    // Without a reward to claim, a tap only explains the item on show.
    if (!_set->hasUnclaimedReward())
        return BoostScreens::port().showItemInfo(shownReward().item, shownReward().quantity);
    // Keeps a second tap from sending the same claim again while the reply is on its way.
    _reward->setInteractive(false);
    PlayerItems::claimPrize(msg::ClaimPrize::COLLECTION, _set->id, {this, &CollectionListItem::onClaimPrizeReply});
    SoundEffects::play(SoundEffects::Button);
}

// The dialog may have closed meanwhile.
void CollectionListItem::onClaimPrizeReply(const msg::ClaimPrizeReply* reply) {
    if (!reply || reply->prize().empty()) return;
    const msg::Prize& prize = reply->prize(0);
    _claimed = {prize.item_id(), prize.quantity()};
    // Comes before logClaim, which reads the number of unclaimed rewards for its event.
    _set->incrementClaimedReward();
    logClaim(prize);
    NotificationStrip::instance()->icons().updateCollections();

    const auto dialog = _dialog.lock();
    // A buff has no flight: the album closes if it is the current dialog, and the buff is awarded
    // even when the album has already gone.
    if (BuffDefHandler::isBuff(_claimed.item)) {
        if (dialog && DialogBase::currentDialog() == dialog) dialog->close();
        return PerkBuffManager::awardBuff(_claimed.item, _claimed.quantity);
    }
    if (!dialog || dialog->isClosing()) return;
    GenericEaser::scaleBounce(_reward, 1.5, 0.5, [reward = _reward] { GenericEaser::wiggle(reward); });
    // Ids above the star's wait 0.33 seconds for their flight; the star and the ids below it leave
    // at once, with a sound.
    if (_claimed.item > ITEMID_STAR)
        return TimeMan::callAfter({this, &CollectionListItem::animateCardToAvatar}, CARD_DELAY);
    SoundEffects::play(SoundEffects::Bounce);
    animateCardToAvatar();
}

void CollectionListItem::logClaim(const msg::Prize& prize) const {
    const std::string setID = std::to_string(_set->id);
    const std::string type = _set->getCollectionTypeString();
    const std::vector<std::string> images = _set->getItemImageNames();
    EventUtils::customEvent("stickems_set_" + setID, _set->getNumUnclaimedRewards(), "1", "collectables",
                            "set_complete", "na",
                            Value::Object{{"stickems", Value::Array(images.begin(), images.end())}, {"type", type}});
    EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                            "collectables", Value::Object{{"collection", setID}, {"type", type}, {"temporary", 0}});
}

void CollectionListItem::animateCardToAvatar() {
    const auto dialog = _dialog.lock();
    if (!dialog || dialog->isClosing()) return;
    const auto hudState = dialog->getHUDState();
    // The stars lie beside the lives.
    if (_claimed.item == ITEMID_STAR) hudState->setLives(true);
    const auto onLanded = [this] {
        if (!_dialog.lock()) return;
        refreshReward();
        updateItemCounts();
    };
    // A first reward disappears as its flight starts, whereas a recurring one stays in view.
    _reward->setVisible(_recurring);
    make<RewardFlight>(_claimed, Callback<>{this, onLanded})->start(_reward->localToGlobal(), hudState);
}

void CollectionListItem::refreshReward() {
    // The order matters: _recurring must be set before the picture is built from it, and the fade
    // must take hold of the old container before setRewardImage replaces _reward.
    _recurring = true;
    GenericEaser::fadeOut(_reward, CROSS_FADE_SECONDS, {}, true);
    setRewardImage();
    GenericEaser::ease(_reward, CROSS_FADE_SECONDS)->addProp("alpha", 0, 1);
}

void CollectionListItem::updateItemCounts() {
    for (size_t index = 0; index < _set->items().size(); ++index) {
        // A sticker that the claim used up says so.
        if (_icons[index]) _icons[index]->setCount(_set->items()[index].getCollectionItem().quantity(), true);
    }
    // Relies on the landing callback in animateCardToAvatar, which has just checked that the
    // dialog still exists.
    const auto hudState = _dialog.lock()->getHUDState();
    hudState->setLives(false);
    hudState->setTokens(false);
    hudState->setStars(false);
    hudState->updateHUD();
}
