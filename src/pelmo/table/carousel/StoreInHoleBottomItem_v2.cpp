/*
 * Draws one entry of the carousel and keeps it in step with the player's inventory. setDisplay()
 * is the way in: it works out the count to show, then slides the plus sign, sets the count sign
 * and refreshes the glow. An animated change reaches the card stack through the count sign, which
 * reports its steps to onCountStep(); one without animation sets the stack at once. The glow hangs
 * on the top card and moves to another as the count changes.
 */
#include "pelmo/table/carousel/StoreInHoleBottomItem_v2.h"

#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/Blocker.h"
#include "pelmo/table/carousel/CountSign.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/tutorials/NewTutorialStoreDialog.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double CARD_POP_TIME = 0.2;
constexpr double CARD_SMALL_SCALE = 0.7;
constexpr double CARD_POP_SCALE = 1.3;
constexpr double PULSE_TIME = 1.2;

// The plus sign.
constexpr double SUBSIGN_START_Y = 60;
// The sign waits lower down at y 60 and slides up to about -40 when there is something to offer.
constexpr double SUBSIGN_DEST_Y = -40;
constexpr double SUBSIGN_X = -25;
constexpr double SUBSIGN_OFFSET = 10;

// Centred on zero: if Jitter::number(1) runs from 0 to 1, a span of 10 gives -5 to 5.
double jitter(double span) {
    return (Jitter::number(1) - 0.5) * span;
}

} // namespace

StoreInHoleBottomItem_v2::StoreInHoleBottomItem_v2(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store,
                                                   bool isTutorial)
    : StoreInHoleItemBase(item, store, isTutorial) {
    setCardBaseIcon();
    const auto picture = Textures::getPremiumItemIconSmallTexture(itemID());
    const auto print = _iconContainer->addChild(StoreArt::image(picture));
    print->setScale(StoreArt::cardScale() * CARD_SCALER);
    print->setY(icon()->y());
    // A virtual call in a constructor reaches no further than this class, and the qualified name
    // says so.
    if (StoreInHoleBottomItem_v2::isLocked()) buildLock(print->position());

    // The order of building is the order of drawing: the stack covers the lock, the blocker covers
    // the stack, and the count and plus signs lie on top.
    buildStack(picture);
    _blocker = _iconContainer->addChild(make<Blocker>());
    _blocker->setY(-itemHeight() / 2);
    _countSign =
        _iconContainer->addChild(make<CountSign>(Callback<int, int>{this, &StoreInHoleBottomItem_v2::onCountStep}));
    buildAddQuantitySign();

    // Not added to the entry here; markTopCard hangs it on a card once there is one. It takes no
    // taps, so it cannot keep them from the card.
    _attentionContainer = make<GlimElementContainer>();
    _attentionContainer->setInteractive(false);
    _attentionGlow = _attentionContainer->addChild(StoreArt::cardGlow());
    _attentionSparkles = _attentionContainer->addChild(make<GlimEmitter>(Particles::JokerWildConfig));
    _attentionSparkles->setY(-itemHeight() / 2);
}

StoreInHoleBottomItem_v2::~StoreInHoleBottomItem_v2() = default;

void StoreInHoleBottomItem_v2::buildLock(Point picturePosition) {
    const bool next = PremiumItems::isNextToUnlock(itemID());
    const auto lock = _iconContainer->addChild(make<GlimElementContainer>());
    // showStack finds the lock by this name, and finds none on an unlocked entry.
    lock->setName("lock");
    lock->setPosition(picturePosition);
    lock->addChild(StoreArt::image(next ? "inst_LockOverlay" : "inst_blueLockOverlay"));
    if (!next) return;
    const double width = itemWidth() * 0.7;
    lock->addChild(StoreArt::text({width, 34}, L["HOLE_NO_NUM"], TextStyles::BROWN_GAME, 20))->setY(-20);
    lock->addChild(StoreArt::text({width, 48}, std::to_string(unlocksAt()), TextStyles::BROWN_GAME, 34))->setY(5);
}

void StoreInHoleBottomItem_v2::buildStack(const Ref<GlimTexture>& picture) {
    _cardStack = _iconContainer->addChild(make<GlimElementContainer>());
    // Places and sizes within the stack are therefore in the picture's own units; markTopCard
    // converts them.
    _cardStack->setScale(StoreArt::cardScale());
    // All the cards are made once, and showStack only switches their visibility.
    for (int i = 0; i < MAX_CARD_STACK; ++i) {
        const auto holder = _cardStack->addChild(make<GlimElementContainer>());
        _cardSize = holder->addChild(StoreArt::image(picture))->pictureSize();
        // Each card is shifted by one step in x and y from the one before: the third, i = 2, lies
        // two steps from the first.
        holder->setPosition(STACK_STEP * i, -_cardSize.y / 2 - STACK_STEP * i);
    }
}

void StoreInHoleBottomItem_v2::buildAddQuantitySign() {
    _addQuantitySign = _iconContainer->addChild(StoreArt::image("inst_plus"));
    _addQuantitySign->setName("plus");
    _addQuantitySign->setScale(0.65);
    _addQuantitySign->setRotation(jitter(2));
    _addQuantitySign->setPosition(SUBSIGN_X + jitter(SUBSIGN_OFFSET / 2), SUBSIGN_START_Y);
    // Drawn once and remembered, between -45 and -35 for a jitter of 10, so the sign returns to
    // the same height each time it slides up.
    _addQuantitySignY = SUBSIGN_DEST_Y + jitter(SUBSIGN_OFFSET);
}

void StoreInHoleBottomItem_v2::cleanup() {
    StoreInHoleItemBase::cleanup();
    StoreArt::halt(_addQuantitySignAnim);
    stopAttention();
    _attentionContainer->removeFromParent();
}

// Without a board or a hole there is nothing to unlock the item, so it counts as locked.
bool StoreInHoleBottomItem_v2::isLocked() const {
    const auto& board = TolvanePelmo::CurrentBoard;
    return !board || !board->Hole || PremiumItems::isLockedFromHole(itemID(), board->Hole->id());
}

// ---- Choosing and using

void StoreInHoleBottomItem_v2::onIconPressed() {
    if (const auto pointer = NewTutorialStoreDialog::instance()) pointer->close();
    StoreInHoleItemBase::onIconPressed();
}

void StoreInHoleBottomItem_v2::showDialog(bool tutorial) {
    const auto store = storeForDialog();
    if (!store) return;
    stopBaseAnim();
    // Unlimited use needs no units, and so no offer.
    const bool holdsNone = count() <= 0 && !PlayerItems::getInventoryItemInfinite(itemID());
    // The full-screen offer is for an unlocked item of which the player holds none. A locked one
    // goes to the panel, which explains the lock.
    if (GameSettings::UseStoreFullScreenPurchase && !isLocked() && holdsNone) {
        store->showFullscreenItemDialog(itemID(), tutorial);
    } else {
        store->showStoreItemDialog(itemID());
    }
}

bool StoreInHoleBottomItem_v2::consumePowerup() {
    // Armed before the player holds any, it waits for a purchase: a tap on the table then spends nothing.
    if (PlayerItems::getInventoryItemCount(itemID()) <= 0 || !PlayerItems::useItem(itemID())) return false;
    // Reached only once a unit has really been spent. The entry is redrawn before the store is
    // told.
    EventUtils::sendItemRemovedEvent(itemID(), Value::Object{{"temporary", 0}});
    setDisplay();
    if (const auto store = _store.lock()) store->onItemUsed(itemID());
    return true;
}

// ---- The count

void StoreInHoleBottomItem_v2::setDisplay(bool animate) {
    setCount(animate);
    updateAttention();
}

int StoreInHoleBottomItem_v2::shownCount() const {
    const auto store = _store.lock();
    // The tutorial hands these cards over.
    const bool withheld = store && store->tutorialItem() == itemID() && !Settings::hasSeenPowerupTutorial(itemID());
    // Unlimited use counts as at least one, even while the cards are withheld, so a card shows and
    // the plus sign stays down. Three units held back for the tutorial show as 0, or as 1 with
    // unlimited use.
    return std::max(withheld ? 0 : purchasedCount(), PlayerItems::getInventoryItemInfinite(itemID()) ? 1 : 0);
}

void StoreInHoleBottomItem_v2::setCount(bool animate) {
    const int shown = shownCount();
    slideAddQuantitySign(shown <= 0 && !isLocked());
    _countSign->fade(shown > 0);
    _countSign->setInfinite(PlayerItems::getInventoryItemInfinite(itemID()));
    _countSign->setCount(shown, animate);
    // When animated, the stack is left to onCountStep, which moves it along with the number.
    if (animate) return;
    showStack(shown);
    markTopCard(shown);
}

void StoreInHoleBottomItem_v2::slideAddQuantitySign(bool up) {
    StoreArt::halt(_addQuantitySignAnim);
    const double toY = up ? _addQuantitySignY : SUBSIGN_START_Y;
    // The halt above comes first, so a slide cut short goes on from where it stopped, and a sign
    // already in place gets no tween.
    if (_addQuantitySign->y() == toY) return;
    _addQuantitySignAnim = GenericEaser::translateTo(_addQuantitySign, _addQuantitySign->x(), toY, up ? 0.3 : 0.2,
                                                     up ? GenericEaser::BOUNCE : GenericEaser::ACCEL);
}

void StoreInHoleBottomItem_v2::onCountStep(int before, int after) {
    // The card that comes or goes is number `most`. From 3 to 2, all three stay visible, the marks
    // move to the second, and the third shrinks before it is hidden.
    const int most = std::max(before, after);
    showStack(most);
    // Beyond a full stack only the number changes; the top card stays the same.
    if (most > MAX_CARD_STACK) return;
    markTopCard(after);

    const auto card = _cardStack->getChildAt(most - 1);
    if (after < before) {
        GenericEaser::scaleTo(card, CARD_SMALL_SCALE, CARD_SMALL_SCALE, CARD_POP_TIME / 2, GenericEaser::POWERIN,
                              [card] { card->setVisible(false); });
        return;
    }
    // A new card grows from 0.7 to 1.3 in two thirds of the time, then settles at 1 in the last
    // third.
    card->setScale(CARD_SMALL_SCALE);
    GenericEaser::scaleTo(card, CARD_POP_SCALE, CARD_POP_SCALE, CARD_POP_TIME * 2 / 3, GenericEaser::POWERINOUT,
                          [card] { GenericEaser::scaleTo(card, 1, 1, CARD_POP_TIME / 3, GenericEaser::POWERINOUT); });
}

void StoreInHoleBottomItem_v2::showStack(int cards) {
    // A card held before its item unlocks hides the lock, whose words would lie beneath it.
    if (const auto lock = _iconContainer->getChildByName("lock")) lock->setVisible(cards <= 0);
    for (int i = 0; i < MAX_CARD_STACK; ++i) {
        const auto card = _cardStack->getChildAt(i);
        // A card that left was shrunk to 0.7, so it gets its full size back before it can
        // reappear. Visible cards are left alone, as they may be in the middle of a pop.
        if (!card->visible()) card->setScale(1);
        card->setVisible(i < cards);
    }
}

void StoreInHoleBottomItem_v2::markTopCard(int cards) {
    if (cards <= 0) {
        // With no card to hang on, the count sign goes to the top left corner of the base card and
        // the glow leaves the stage.
        _countSign->pinTo({-itemWidth() / 2, icon()->y() - itemHeight() / 2});
        _attentionContainer->removeFromParent();
        return;
    }
    const auto top = _cardStack->getChildAt(std::min(cards, MAX_CARD_STACK) - 1).as<GlimElementContainer>();
    // The count sign lives outside the scaled stack, so the card's corner is taken through the
    // stack's transform.
    _countSign->pinTo(
        _cardStack->getLocalTransform().transform({top->x() - _cardSize.x / 2, top->y() - _cardSize.y / 2}));
    // As a child of the card, the glow grows and shrinks with its pop.
    top->addChild(_attentionContainer);
}

// ---- Glows

void StoreInHoleBottomItem_v2::setAttention(bool enabled, bool force) {
    // An unforced false leaves the flag as it is; only a forced one clears it.
    if (enabled || force) _showingAttention = enabled;
    updateAttention(force);
}

void StoreInHoleBottomItem_v2::updateAttention(bool force) {
    // Force lifts the need for units for this call only: the next plain update stops the glow if
    // there are none.
    if (!_showingAttention || (purchasedCount() <= 0 && !force)) return stopAttention();
    if (!_attentionSparkles->running()) _attentionSparkles->start(GlimEmitter::FOREVER, false);
    // A pulse still running goes on without a restart, so frequent updates do not make the glow
    // jump.
    if (_attentionPulse.lock()) return;
    // Timed on the entry, because the glow leaves the stage whenever the stack is empty.
    const auto pulse = GenericEaser::ease(this, PULSE_TIME, GenericEaser::WAVE);
    pulse->addProp(Callback<double>{_attentionGlow, &GlimElement::setAlpha}, 0, 1)->Repeat = true;
    _attentionPulse = pulse;
}

void StoreInHoleBottomItem_v2::stopAttention() {
    if (_attentionSparkles->running()) _attentionSparkles->stop();
    StoreArt::halt(_attentionPulse);
    // Halting leaves the alpha wherever the pulse had brought it.
    _attentionGlow->setAlpha(0);
}

void StoreInHoleBottomItem_v2::showBlocker() {
    _blocker->show();
}

void StoreInHoleBottomItem_v2::hideBlocker() {
    _blocker->hide();
}

// ---- The super streak's reward

StoreInHoleBottomItemGreatShot_v2::StoreInHoleBottomItemGreatShot_v2(const msg::PremiumItem& item,
                                                                     const Ref<StoreInHoleBase>& store)
    : StoreInHoleBottomItem_v2(item, store) {
    // Set directly, because the glow should wait for the first setDisplay().
    _showingAttention = true;
    // The base class goes on sliding the sign, unseen.
    _addQuantitySign->setVisible(false);
}

void StoreInHoleBottomItemGreatShot_v2::setDisplay(bool animate) {
    StoreInHoleBottomItem_v2::setDisplay(animate);
    // Comes after the base class has drawn the new count; an entry with nothing left takes itself
    // out of the row.
    if (count() <= 0) leaveStore();
}
