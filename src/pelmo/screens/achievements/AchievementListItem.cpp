// One card of the achievements list: drawn when it scrolls into view, freed far out of it, and where a reward is
// claimed.
#include "pelmo/screens/achievements/AchievementListItem.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimText.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/achievements/AchievementModule.h"
#include "pelmo/screens/achievements/AchievementsDialog_v2.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Sprite.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <fmt/format.h>

namespace {

// Shows an achievement as a spinner first and as a drawn picture once it is wanted, and goes back
// to the spinner when the list frees it. A completed achievement with an unclaimed reward also
// gets a pulsing picture that can be tapped. A tap checks the network, sends the claim, and on the
// reply flies the reward to the centre and on to the HUD. While _isAnimating is set, the card
// refuses to be freed and puts off its cleanup. The dialog is held weakly, so steps that need it
// check that it is still there.
constexpr double DRAW_STEP_SECONDS = 0.02;
constexpr double SPINNER_SCALE = 0.5;
constexpr double SPINNER_TURN_SECONDS = 0.7;
constexpr double MOST_PULSE_WAIT = 0.5;
constexpr double PULSE_SCALE = 0.8;
constexpr double PULSE_SECONDS = 1;
constexpr Point REWARD_PLACE{37, 45};
constexpr double REWARD_SCALE = 0.7;
constexpr double COUNT_SCALE = 0.66;
// Below the reward, over the ribbon's tails.
constexpr Point COUNT_PLACE{6, 64};
// The count keeps to the reward's column, however many the server says: a longer one is drawn smaller.
constexpr double MOST_COUNT_WIDTH = 62;
// In the card's own units, not in screen pixels.
constexpr double DRAG_DISTANCE = 20;
constexpr double TO_CENTRE_SECONDS = 0.33;
constexpr double CENTRE_GROWTH = 2.5;
constexpr double CENTRE_WAIT = 0.33;
constexpr double FADE_SECONDS = 0.25;
constexpr double BURST_SECONDS = 0.1;

// The reward's own picture at the size and turn that a card gives it, before the card's own scale.
Ref<clips::DisplayObject> rewardPictureOf(int itemID) {
    constexpr double LIFE_SCALE = 1.5;
    constexpr double TOKEN_SCALE = 0.5;
    // The boosts' bomb at the size of the half-size bomb icon.
    constexpr double BUFF_SCALE = 0.6;
    constexpr double CARD_SCALE = 0.7;
    constexpr double CARD_TURN = -10;
    Ref<clips::DisplayObject> picture;
    // The values for an ordinary item. The branches below change the scale for lives, tokens and
    // buffs, and the turn for other items.
    double scale = CARD_SCALE;
    double turn = 0;
    if (itemID == PremiumItems::ITEMID_LIFE) {
        picture = ClipLayout::createClip("link_lifeIcon");
        scale = LIFE_SCALE;
    } else if (itemID == PremiumItems::ITEMID_TOKENS) {
        picture = ClipLayout::createClip("link_silverToken");
        scale = TOKEN_SCALE;
    } else if (BuffDefHandler::isBuff(itemID)) {
        picture = PrizeSlot::picture(itemID);
        scale = BUFF_SCALE;
    } else if (itemID > 0) {
        picture = PrizeSlot::picture(itemID);
        turn = CARD_TURN;
    }
    // An ID of zero or less that matches no branch has no picture, and the card then shows no
    // reward.
    if (!picture) return {};
    picture->setScale(scale);
    picture->setRotation(turn);
    return picture;
}

// The row clip's sizes, read once.
Rect readBounds() {
    const auto clip = ClipLayout::createClip(AchievementModule::LAYOUT, AchievementModule::CARD_FRAME);
    // A clip without a marked area is measured by its whole size.
    if (const auto area = clip->part("inst_Bounds")) return ClipLayout::readElementBounds(area);
    return {0, 0, clip->width(), clip->height()};
}

} // namespace

AchievementListItem::AchievementListItem(AchievementsDialog_v2& dialog, Ref<PlayerAchievement> record, bool inView)
    : _dialog(&dialog)
    , _achievement(std::move(record)) {
    setName("cheevo" + std::to_string(_achievement->id()));
    showPlaceholder();
    // A card in view is drawn at once, and the spinner just added goes again. Others wait for
    // showImage.
    if (inView) redrawImage();
}

Rect AchievementListItem::bounds() {
    // Measured at the first call and shared by all cards, so later calls create no clip.
    static const Rect measured = readBounds();
    return measured;
}

// ---- Drawing

void AchievementListItem::showPlaceholder() {
    if (_spinner || _picture) return;
    const auto dialog = _dialog.lock();
    if (!dialog) return;
    const Rect place = bounds();
    _spinner = addImage(dialog->spinnerTexture());
    _spinner->setName("loading");
    _spinner->setScale(SPINNER_SCALE);
    _spinner->setPosition(place.x + place.width / 2, place.y + place.height / 2);
}

// Returns 1 if a draw was put in line and 0 if the picture is already there, so a caller can count
// the draws. The count spreads the work over time: a card given 5 is drawn after 0.1 seconds.
int AchievementListItem::showImage(int redrawCount) {
    if (_picture) return 0;
    animateCard(redrawCount * DRAW_STEP_SECONDS);
    return 1;
}

void AchievementListItem::animateCard(double delay) {
    // One turn at a time, and only on the stage. A turn that has ended no longer locks, so a new
    // one can start.
    if (_spinner && !_turn.lock() && stage()) {
        const auto turn = GenericEaser::ease(_spinner, SPINNER_TURN_SECONDS, GenericEaser::LINEAR);
        turn->addProp("rotation", 0, 360)->Repeat = true;
        _turn = turn;
        // It may stand as long as the pictures are slow to come: ambient motion.
        _spinner->setAmbient(true);
    }
    // Without a picture the call leads to a draw. With one, it goes on to start the reward's
    // pulse.
    if (!_picture) return TimeMan::callAfter({this, &AchievementListItem::redrawImage}, delay);
    if (_pulse.lock() || !_reward) return;
    // A random wait of up to half a second keeps the rewards on several cards from pulsing in
    // step.
    TimeMan::callAfter({this, &AchievementListItem::startPulse}, Util::randNumber(MOST_PULSE_WAIT));
}

void AchievementListItem::redrawImage() {
    // A delayed draw may find that the card has been drawn in the meantime.
    if (_picture) return;
    const auto dialog = _dialog.lock();
    if (!dialog) return;
    const auto clip = AchievementModule::draw(*_achievement, AchievementModule::CARD_FRAME);
    // Index 0 keeps the picture beneath whatever else the card holds.
    _picture = addChildAt(make<GlimImage>(GlimUtils::displayObjectToTexture(clip)), 0);
    _picture->setInteractive(false);
    _picture->setLabel(_achievement->name());
    // The turn is stopped before its spinner is taken away.
    stopTurning();
    if (_spinner) std::exchange(_spinner, {})->removeFromParent();
    // Needs a completed achievement whose reward is unclaimed and not yet shown.
    if (_achievement->completed() && !_achievement->hasClaimedReward() && !_reward) addRewardPicture();
}

void AchievementListItem::addRewardPicture() {
    const auto picture = rewardPictureOf(_achievement->rewardItemId());
    if (!picture) return;
    // Drawn from its corner, so that the texture's origin is the picture's corner.
    const Rect around = picture->boundsUnder(picture->matrix());
    const auto cornered = make<clips::Sprite>();
    cornered->addChild(picture);
    // Scaling and turning can move the corner off the origin. If the bounds start at (-30, -20),
    // the picture moves to (30, 20) and its corner lands on (0, 0).
    picture->setPosition({-around.x, -around.y});
    _rewardTexture = GlimUtils::displayObjectToTexture(cornered);
    // The tap target has its corner at its origin; the picture inside pulses and flies around its own middle.
    const Rect drawn = _rewardTexture->getBounds();
    const Point half{drawn.width * REWARD_SCALE / 2, drawn.height * REWARD_SCALE / 2};
    _reward = addChild(make<GlimElementContainer>());
    _reward->setName("claim");
    // REWARD_PLACE is the middle of the reward. A texture of 100 by 80 gives a half of (35, 28),
    // so the tap target stands at (2, 17). The inner container sits at (35, 28) within it, which
    // is (37, 45) on the card.
    _reward->setPosition(REWARD_PLACE - half);
    _rewardPicture = _reward->addChild(make<GlimElementContainer>());
    _rewardPicture->setPosition(half);
    _rewardPicture->setScale(REWARD_SCALE);
    _rewardPicture->addChild(make<GlimImage>(_rewardTexture))->setPosition(-drawn.width / 2, -drawn.height / 2);
    _rewardTaps.push_back(
        _reward->addEventListener(MouseEvent::MOUSE_DOWN, {this, &AchievementListItem::onPressReward}));
    _rewardTaps.push_back(_reward->addEventListener(MouseEvent::MOUSE_UP, {this, &AchievementListItem::onTapReward}));
    // A single reward shows no number.
    if (_achievement->rewardQuantity() > 1) {
        _count = addChild(make<GlimText>(AchievementsDialog_v2::getNumberFont(this)));
        // Remembers that the font was taken in this card's name, so that freeReward gives it back
        // once.
        _holdsFont = true;
        _count->setText(Util::quantityFormat(_achievement->rewardQuantity()));
        _count->setPosition(COUNT_PLACE);
        _count->setScale(COUNT_SCALE);
        // The limit applies before scaling: 62 / 0.66 is about 94, which comes to 62 on the card.
        _count->setMaxWidth(MOST_COUNT_WIDTH / COUNT_SCALE);
        _count->setInteractive(false);
    }
    // The card's picture is there by now, so this puts the pulse in line and no further draw.
    animateCard();
}

void AchievementListItem::startPulse() {
    // Called after a wait, in which the reward may have been freed, begun to pulse or left the
    // stage.
    if (!_rewardPicture || _pulse.lock() || !_rewardPicture->stage()) return;
    // The pulse starts from the scale the picture has, normally 0.7, and goes towards 0.8.
    const double scale = _rewardPicture->scaleX();
    const auto pulse = GenericEaser::ease(_rewardPicture, PULSE_SECONDS, GenericEaser::WAVE);
    pulse->addProp("scaleX", scale, PULSE_SCALE)->addProp("scaleY", scale, PULSE_SCALE)->Repeat = true;
    _pulse = pulse;
    // Until the reward is claimed, for as long as the list stands: ambient motion.
    _rewardPicture->setAmbient(true);
}

void AchievementListItem::stopTurning() {
    if (const auto turn = _turn.lock()) turn->stop();
    _turn.reset();
}

void AchievementListItem::remove() {
    // During a claim the reward's picture is in use, so the card stays as it is.
    if (_isAnimating) return;
    // A draw still waiting would bring the picture back after it was freed.
    TimeMan::cancelCall({this, &AchievementListItem::redrawImage});
    // The exchange empties _picture, which showPlaceholder below requires before it adds a
    // spinner.
    if (_picture) GlimUtils::disposeAtlases(std::exchange(_picture, {}));
    freeReward();
    showPlaceholder();
}

void AchievementListItem::freeReward() {
    // Cancelled first, so that no pulse starts on a reward that is being taken down.
    TimeMan::cancelCall({this, &AchievementListItem::startPulse});
    if (const auto pulse = _pulse.lock()) pulse->stop();
    _pulse.reset();
    if (_reward) {
        _rewardTaps.clear();
        std::exchange(_reward, {})->removeFromParent();
    }
    // Removed on its own, because animatePrize may have moved it out of _reward and into the top
    // layer. The same goes for the count.
    if (_rewardPicture) std::exchange(_rewardPicture, {})->removeFromParent();
    if (_count) std::exchange(_count, {})->removeFromParent();
    _rewardTexture = nullptr;
    // The exchange makes repeated calls release the font once at most.
    if (std::exchange(_holdsFont, false)) AchievementsDialog_v2::releaseNumberFont(this);
}

// ---- The claim

void AchievementListItem::onPressReward(MouseEvent& event) {
    _pressY = event.stageY();
}

// A press that went on to drag the list is no tap.
void AchievementListItem::onTapReward(MouseEvent& event) {
    // A press serves one release. A release with no press on this reward before it is ignored.
    const auto pressY = std::exchange(_pressY, {});
    if (!pressY || _isAnimating || !_reward || !_reward->interactive()) return;
    // Both points are converted at the moment of release, so the list's own movement drops out. A
    // finger that moves 24 on the stage has moved 12 on a card shown at scale 2, which is still a
    // tap. At scale 1 it is a drag.
    if (std::abs(globalToLocal({0, event.stageY()}).y - globalToLocal({0, *pressY}).y) >= DRAG_DISTANCE) return;
    // A reward tapped is claimed even when its list has gone meanwhile.
    ServerGate::ensureNetAvailable(Callback<bool>(this, &AchievementListItem::claim).retained(), true, true);
}

void AchievementListItem::claim(bool online) {
    // Checked again, because the network check may take a while, and the reward may have been
    // freed or another claim begun.
    if (!online || _isAnimating || !_reward) return;
    // From here until the claim ends, remove does nothing and cleanup is put off, so the reply
    // still finds the card whole.
    _isAnimating = true;
    _reward->setInteractive(false);
    RefreshingData::show(false);
    SoundEffects::play(SoundEffects::DailyReward);
    // Heard even when the list has gone meanwhile: the spinner goes, and the reward is marked claimed.
    PlayerItems::claimPrize(
        msg::ClaimPrize::ACHIEVEMENT, _achievement->id(),
        Callback<const msg::ClaimPrizeReply*>(this, &AchievementListItem::onClaimPrizeReply).retained(), false, true);
}

void AchievementListItem::onClaimPrizeReply(const msg::ClaimPrizeReply* reply) {
    RefreshingData::clear();
    // Without a prize the claim ends, and the achievement is not marked as claimed.
    if (!reply || reply->prize().empty()) return endAnimating();
    // Marked before anything is animated, so that a card drawn again does not offer the reward a
    // second time, even if the dialog has gone.
    _achievement->setRewardClaimed();
    const msg::Prize& prize = reply->prize(0);
    // The server's item counts, and the achievement's own ID fills in when the reply names none.
    _claimed = {prize.has_item_id() ? prize.item_id() : _achievement->rewardItemId(), prize.quantity()};
    if (_claimed.item != _achievement->rewardItemId()) {
        Log::warning(fmt::format("Prize mismatch, expected {}, got {} from ClaimPrize", _achievement->rewardItemId(),
                                 _claimed.item));
    }
    EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                            "achievement",
                            Value::Object{{"achievement", std::to_string(_achievement->id())}, {"temporary", 0}});

    const auto dialog = _dialog.lock();
    // With no dialog to fly over, the claim goes straight to its end.
    if (!dialog || dialog->isClosing()) return onAnimateCardToAvatarComplete();
    // Counts the prize as on its way. onAnimateCardToAvatarComplete takes it off again before it
    // refreshes the counters.
    ++dialog->CollectingPrizes[_claimed.item];
    // A buff does not fly to the HUD. The claim ends, the dialog closes, and PerkBuffManager takes
    // over.
    if (BuffDefHandler::isBuff(_claimed.item)) {
        onAnimateCardToAvatarComplete();
        dialog->close();
        return PerkBuffManager::awardBuff(_achievement->rewardItemId(), _claimed.quantity);
    }
    // With nothing to fly, the claim ends here.
    if (_claimed.quantity <= 0) return onAnimateCardToAvatarComplete();
    animatePrize();
}

void AchievementListItem::animatePrize() {
    if (!_rewardPicture || !_rewardPicture->stage()) return onAnimateCardToAvatarComplete();
    // A running pulse would set the same scale as the growth below.
    if (const auto pulse = _pulse.lock()) pulse->stop();
    TimeMan::cancelCall({this, &AchievementListItem::startPulse});
    const auto top = GlimStage::current()->getLayerTop();
    const auto lift = [&top](const Ref<GlimElement>& element) {
        // Place and scale are read while the element still hangs in its old parent, and set again
        // in the top layer, so that it does not seem to jump.
        const Point place = top->globalToLocal(element->localToGlobal());
        const double scale = element->localToGlobalTransform().a;
        top->addChild(element);
        element->setPosition(place);
        element->setScale(scale);
    };
    // Measured before either element is lifted, and needed below to keep the count beside the
    // picture.
    const Point countOffset =
        _count ? top->globalToLocal(_count->localToGlobal()) - top->globalToLocal(_rewardPicture->localToGlobal())
               : Point{};
    lift(_rewardPicture);
    if (_count) lift(_count);
    burstAt(top, _count ? _count->position() : _rewardPicture->position(), Particles::LuckyConfig, BURST_SECONDS);

    // With a visible offset of 0, a visible width of 800 and a screen height of 600, this is (400,
    // 300).
    const Point centre{AppBase::VisibleOffset + AppBase::VisibleWidth / 2.0, AppBase::ScreenHeight / 2.0};
    const auto arrive = [this] {
        // The picture may have been taken away during its way to the centre. The claim must end
        // all the same, or the card could never be freed.
        if (!_rewardPicture || !_rewardPicture->stage()) return onAnimateCardToAvatarComplete();
        GenericEaser::wiggle(_rewardPicture);
        TimeMan::callAfter({this, &AchievementListItem::flyRewardToHUD}, CENTRE_WAIT);
    };
    const double grown = _rewardPicture->scaleX() * CENTRE_GROWTH;
    GenericEaser::translateTo(_rewardPicture, centre.x, centre.y, TO_CENTRE_SECONDS, GenericEaser::ACCELDEACCEL,
                              {this, arrive});
    GenericEaser::scaleTo(_rewardPicture, grown, grown, TO_CENTRE_SECONDS, GenericEaser::LINEAR);
    if (_count) {
        // The offset grows as the picture does: a count that stood (-10, 30) away ends up (-25,
        // 75) from the centre.
        const Point countEnd = centre + countOffset * CENTRE_GROWTH;
        const double countGrown = _count->scaleX() * CENTRE_GROWTH;
        // The count just wiggles on arrival. The picture's own arrival alone leads on to the
        // flight.
        GenericEaser::translateTo(_count, countEnd.x, countEnd.y, TO_CENTRE_SECONDS, GenericEaser::ACCELDEACCEL,
                                  {this, [this] {
                                       if (_count) GenericEaser::wiggle(_count);
                                   }});
        GenericEaser::scaleTo(_count, countGrown, countGrown, TO_CENTRE_SECONDS, GenericEaser::LINEAR);
    }
}

void AchievementListItem::flyRewardToHUD() {
    const auto dialog = _dialog.lock();
    if (!_rewardPicture || !dialog) return onAnimateCardToAvatarComplete();
    // The starting point is taken before the picture begins to fade.
    const Point from = _rewardPicture->localToGlobal();
    GenericEaser::fadeOut(_rewardPicture, FADE_SECONDS, {}, true);
    if (_count) GenericEaser::fadeOut(_count, FADE_SECONDS, {}, true);
    // Stored before start is called, since a flight that ends at once clears the member. Stored
    // afterwards, a finished flight would be left in it.
    _flight = make<RewardFlight>(_claimed, Callback<>{this, &AchievementListItem::onAnimateCardToAvatarComplete});
    _flight->start(from, dialog->getHUDState());
}

// May run inside the call that started the flight, and once more after a cancelled one.
void AchievementListItem::onAnimateCardToAvatarComplete() {
    // The exchange lets one call per claim through. It also has to clear the flag before cleanup
    // is called below, which would otherwise put itself off again.
    if (!std::exchange(_isAnimating, false)) return;
    _flight = nullptr;
    const auto dialog = _dialog.lock();
    if (_cleanupPending) return cleanup();
    if (dialog && dialog->CollectingPrizes[_claimed.item] > 0) --dialog->CollectingPrizes[_claimed.item];
    // Comes after the count was lowered, so that the dialog no longer takes this prize as on its
    // way.
    if (dialog && !dialog->isClosing()) dialog->showCollectedCounters();
    freeReward();
}

// The end of a claim that brought no prize: the reward and the dialog's counts are left alone, and
// a cleanup that was put off is made up for.
void AchievementListItem::endAnimating() {
    _isAnimating = false;
    if (_cleanupPending) cleanup();
}

void AchievementListItem::cleanup() {
    // A claim is still running. Whichever method ends it sees the pending flag and calls cleanup
    // again.
    if (_isAnimating) {
        _cleanupPending = true;
        return;
    }
    _cleanupPending = false;
    // Both are delayed calls to this card and must not run once its parts are gone. The delayed
    // pulse is cancelled in freeReward.
    TimeMan::cancelCall({this, &AchievementListItem::redrawImage});
    TimeMan::cancelCall({this, &AchievementListItem::flyRewardToHUD});
    stopTurning();
    if (_picture) GlimUtils::disposeAtlases(std::exchange(_picture, {}));
    // Cancelling may still call onAnimateCardToAvatarComplete, which returns at once because
    // _isAnimating is false here.
    if (_flight) std::exchange(_flight, {})->cancel();
    freeReward();
    _spinner = nullptr;
    // Let go after freeReward. A later showPlaceholder or redrawImage then finds no dialog and
    // adds nothing.
    _dialog.reset();
    removeChildren();
    removeFromParent();
}
