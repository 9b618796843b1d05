/*
 * Holds one gift card in a slot that slides up and down, from its arrival in addFreeItem to its
 * use, loss or dismissal. A tap leads through a button pulse to the store's item dialog;
 * consumePowerup spends the unit, lowers the slot and lets the card spin away on the board's card
 * stage. _card says whether the slot is taken and _cardUsed whether that card is already spent, so
 * a spent card still in the air blocks a new one but can't be used again.
 */
#include "pelmo/table/carousel/FreePowerupContainer.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimTarget.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BlowAway.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/effects/PowerupCard.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/Blocker.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double SLIDE_TIME = 0.2;
constexpr Point HIT_SIZE{100, 150};
constexpr Point BOTTOM_MIDDLE{0.5, 1};
// The slot's pictures stand a little right of the card that they hold.
constexpr double SLOT_ART_X = 3;

Ref<StoreInHoleBottom_v2> carousel() {
    const auto& board = TolvanePelmo::CurrentBoard;
    return board ? board->Store.as<StoreInHoleBottom_v2>() : nullptr;
}

} // namespace

FreePowerupContainer::FreePowerupContainer() {
    _cardHolderContainer = addChild(make<GlimElementContainer>());
    _cardHolderContainer->setY(HIDDEN_Y);
    _cardHolderContainer->addChild(StoreArt::image("inst_FreeCardSlotBack", BOTTOM_MIDDLE))->setX(SLOT_ART_X);

    _cardContainer = _cardHolderContainer->addChild(make<GlimElementContainer>());
    // A card is centred on this container, so raising it by half the scaled card height makes the
    // card stand on the slot's bottom edge: a height of 200 at scale 0.5 gives y = -50.
    _cardContainer->setY(-StoreArt::cardGlow()->pictureSize().y * StoreArt::cardScale() / 2);
    _cardContainer->setName("freePowerup");
    _blocker = _cardContainer->addChild(make<Blocker>());

    const auto hitMask = _cardHolderContainer->addChild(make<GlimTarget>(HIT_SIZE.x, HIT_SIZE.y));
    hitMask->setPosition(-HIT_SIZE.x / 2, -HIT_SIZE.y);
    keep(hitMask->addEventListener(Util::TouchClickEvent, {this, &FreePowerupContainer::onTap}));

    // Added last, so that it covers the lower part of the card; it takes no touches, which leaves
    // them to the hit mask beneath.
    const auto front = _cardHolderContainer->addChild(StoreArt::image("inst_FreeCardSlotFront", BOTTOM_MIDDLE));
    front->setX(SLOT_ART_X);
    front->setInteractive(false);
}

FreePowerupContainer::~FreePowerupContainer() = default;

bool FreePowerupContainer::accepts(int itemID) {
    const auto& board = TolvanePelmo::CurrentBoard;
    return board && board->Hole && PremiumItems::getItem(itemID) &&
           !PremiumItems::isLockedFromHole(itemID, board->Hole->id()) && PremiumItems::isValidFreeCategory(itemID);
}

void FreePowerupContainer::reportRemoved(const msg::PremiumItem& item, const char* reason) {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board) return;
    EventUtils::customEvent(EventUtils::powerupNameToEventName(item.name()), 1, std::to_string(board->Hole->id()),
                            "items", "removed", reason,
                            EventUtils::buildGamePlayRollUp(Value::Object{{"temporary", 1}}));
}

void FreePowerupContainer::slideTo(double y, const Callback<>& onDone) {
    StoreArt::halt(_showHideAnim);
    // Already there, no tween is made, and the callback runs before this method returns.
    if (_cardHolderContainer->y() == y) return onDone();
    _showHideAnim = GenericEaser::translateTo(_cardHolderContainer, 0, y, SLIDE_TIME, GenericEaser::BOUNCE, onDone);
}

void FreePowerupContainer::close() {
    if (_card && !_cardUsed) {
        // The card must leave the holder before the slot goes down, or it would sink along with
        // it. Emptying _card at the same time makes the slot free at once. A used card is left to
        // its spin.
        StoreArt::liftAboveCardFrame(_card);
        BlowAway::blowAway(std::exchange(_card, nullptr), 1);
    }
    hide();
}

void FreePowerupContainer::cleanup() {
    // A used card was reported by consumePowerup, so only an unused one counts as lost here. The
    // report reads the item and has to come before dropCard.
    if (_card && !_cardUsed) reportRemoved(*_card->item(), "power_up_award_lost");
    dropCard();
    StoreArt::halt(_showHideAnim);
    removeFromParent();
}

void FreePowerupContainer::showBlocker() {
    _blocker->show();
}

void FreePowerupContainer::hideBlocker() {
    _blocker->hide();
}

Point FreePowerupContainer::getWorldDestinationPoint() const {
    // Converted from this element, not from the sliding holder, so the point is right even while
    // the slot is still lowered.
    return localToGlobal(_cardContainer->position());
}

bool FreePowerupContainer::addFreeItem(const Ref<PowerupCard>& card, const Callback<>& onComplete) {
    if (_card || !card || !accepts(card->itemID())) {
        onComplete();
        return false;
    }
    _card = _cardContainer->addChild(card);
    _cardUsed = false;
    // The position and scale that the card had under its former parent mean nothing here; (0, 0)
    // is the resting place in the slot.
    card->setPosition(0, 0);
    card->setScale(1);
    PlayerItems::addFreeItemToInventory(card->itemID());
    card->startGlow();
    StoreArt::dip(card, 15, 0.15, onComplete);
    return true;
}

bool FreePowerupContainer::holdsUnused(int itemID) const {
    return _card && !_cardUsed && _card->itemID() == itemID;
}

// A report to the server clears the free units, but a card in the slot is good for one use all the same.
void FreePowerupContainer::topUpFreeUnit() const {
    const int held = PlayerItems::getInventoryItemFreeCount(_card->itemID());
    // Brings the free count to exactly one: 0 held adds 1, and -2 held adds 3. A count of one or
    // more is left alone.
    if (held <= 0) PlayerItems::addFreeItemToInventory(_card->itemID(), 1 - held);
}

void FreePowerupContainer::onTap() {
    const auto store = carousel();
    if (!_card || _cardUsed || !store || !store->available() || StoreInHoleItemDialogBase::isShowing()) return;
    topUpFreeUnit();
    // Keeps a second tap from starting another pulse; showDialog gives the store its touches back
    // when this one ends.
    store->setInteractive(false);
    ButtonUtils::pulseButton(Ref<GlimElement>(_card), {this, &FreePowerupContainer::showDialog});
}

void FreePowerupContainer::showDialog() {
    const auto store = carousel();
    if (!store) return;
    store->setInteractive(true);
    // Checked again, because the card may have been used or blown away during the pulse.
    if (_card && !_cardUsed) store->showStoreItemDialog(_card->itemID(), _card->tutorial(), true);
}

bool FreePowerupContainer::consumePowerup() {
    if (!_card || _cardUsed) return false;
    topUpFreeUnit();
    // If no unit can be spent, nothing has changed yet but the top-up, and the card stays usable.
    if (!PlayerItems::useItem(_card->itemID())) return false;
    _cardUsed = true;
    SoundEffects::play(SoundEffects::FreePowerupDiscard);
    _card->stopGlow();
    if (const auto store = carousel()) store->hideFreePowerupSlot();
    reportRemoved(*_card->item(), "power_up_award_played");
    spinCardAway();
    return true;
}

void FreePowerupContainer::spinCardAway() {
    const auto& cardStage = TolvanePelmo::CurrentBoard->CardStage;
    // Worked out while the card still has its old parent; after addChild the same call would start
    // from the wrong place and the card would jump.
    _card->setPosition(cardStage->globalToLocal(_card->localToGlobal()));
    cardStage->addChild(_card);
    ObjectSpinArc::arcTo(_card, _card->x() + 400, AppBase::ScreenHeight + 300, 1, 1, 1,
                         {this, &FreePowerupContainer::dropCard});
}

void FreePowerupContainer::dropCard() {
    // Both the end of the spin and cleanup come here, so an empty slot is normal. The field is
    // cleared before the card's cleanup, which therefore runs once per card.
    if (_card) std::exchange(_card, nullptr)->cleanup();
}
