// The carousel's life on the board: building it, sliding it in and out, and its gates.
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/PowerupCard.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/DropdownSign.h"
#include "pelmo/table/carousel/FlightRays.h"
#include "pelmo/table/carousel/FreePowerupContainer.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"
#include "pelmo/table/tutorials/NewTutorialStoreDialog.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "pelmo/ui/widgets/Button.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {
// In the card frame's front layer, clear of the super streak's meter.
constexpr double STORE_X = 454;
// Added to the front layer's x in placeFreeSlot, since the slot is a child of the card stage and
// not of the frame.
constexpr double FREE_SLOT_X = 498;

// Stage units between the entries and the bottom edge.
constexpr double BOTTOM_MARGIN = 4;

constexpr double SLIDE_TIME = 0.5;
constexpr double IN_USE_TIME = 0.2;
} // namespace

StoreInHoleBottom_v2::StoreInHoleBottom_v2() {
    const auto& board = TolvanePelmo::CurrentBoard;
    setName("store");
    setPosition(STORE_X, STORE_AVAILABLE_Y);
    board->cardFrame()->front()->addChild(this);
    _touchContainer = addChild(make<GlimElementContainer>());
    _scrollContainer = _touchContainer->addChild(make<GlimElementContainer>());
    _scrollContainer->addChild(_storeItemContainer);

    // The slot has to exist before standAboveBottomEdge, which shifts it, and so do the entries,
    // which that method measures.
    placeFreeSlot();
    chooseTutorialItem();
    // Named with its class because a virtual call from a constructor would not reach a subclass's
    // override anyway.
    StoreInHoleBottom_v2::initStoreItems();
    standAboveBottomEdge();
    initScrolling();
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                    {this, &StoreInHoleBottom_v2::refitScrolling}));
    _freePowerupRays = make<FlightRays>();
    _tutorialSign = board->CardEffects->addChild(make<DropdownSign>());
}

StoreInHoleBottom_v2::~StoreInHoleBottom_v2() = default;

void StoreInHoleBottom_v2::placeFreeSlot() {
    const auto& board = TolvanePelmo::CurrentBoard;
    const auto& cardStage = board->CardStage;
    _freePowerupSlot = make<FreePowerupContainer>();
    // From the frame's resting height: it may still be waiting below the screen.
    _freePowerupSlot->setPosition(board->cardFrame()->front()->x() + FREE_SLOT_X,
                                  board->cardFrameY() + STORE_AVAILABLE_Y + 2);
    // With PowerupDarken at index 6 the slot is inserted at 6, just beneath it. A negative index
    // puts the slot after the last child instead.
    const int darken = cardStage->getChildIndex(board->PowerupDarken);
    cardStage->addChildAt(_freePowerupSlot, darken < 0 ? cardStage->numChildren() : darken);
}

// An entry's card reaches below its origin: it stays whole on screen, from the frame's resting height.
void StoreInHoleBottom_v2::standAboveBottomEdge() {
    // How far the lowest card reaches below the store's own origin, so the store's present height
    // does not enter into it. Entries without a textured icon are passed over, and with none at
    // all only the margin counts.
    double bottom = 0;
    for (const auto& entry : entries()) {
        if (!entry->icon() || !entry->icon()->texture()) continue;
        const Rect card = entry->icon()->getBounds(this);
        bottom = std::max(bottom, card.y + card.height);
    }
    // On a screen 640 high, with the frame resting at 500 and a card reaching 100 down, this gives
    // 640 - 4 - 100 - 500 = 36. That is above the usual 50, so the store rests at 36 and the free
    // slot rises by 14.
    const double lowest = AppBase::ScreenHeight - BOTTOM_MARGIN - bottom - TolvanePelmo::CurrentBoard->cardFrameY();
    _availableY = std::min(STORE_AVAILABLE_Y, lowest);
    setY(_availableY);
    // The shift is added to the slot's present height, so this method may run only once after
    // placeFreeSlot.
    _freePowerupSlot->setY(_freePowerupSlot->y() + _availableY - STORE_AVAILABLE_Y);
}

void StoreInHoleBottom_v2::cleanup() {
    _closed = true;
    _showing = false;
    if (_dropdownDialogShowing) hideDropdownDialog();
    dequeueDropdownDialog();
    if (const auto panel = StoreInHoleItemDialogBase::dialog()) panel->cleanup();
    _freePowerupSlot->cleanup();
    _pendingNewPowerup = nullptr;
    // The member is emptied first, so nothing that a card's cleanup sets off can change the list
    // while the loop runs over it.
    for (const auto& card : std::exchange(_waitingCards, {})) card->cleanup();
    _freePowerupRays->removeFromParent();
    if (_turnButton) _turnButton->cleanup();
    TouchScroll::clearTouchScroll(_scrollContainer);
    StoreInHoleBase::cleanup();
    StoreArt::halt(_inUseAnim);
    StoreArt::halt(_showHideAnim);
}

// ---- In and out

void StoreInHoleBottom_v2::show(const Callback<>& onShow) {
    // Each early way out still runs the callback. A call made while the ring is sliding is
    // answered at once, not when that slide ends.
    if (cleanedUp()) return onShow();
    _closed = false;
    // Up to and including the unlock hole, this tutorial waits until TUTORIAL_STORE has been seen;
    // later holes drop that condition. It comes before the test below, so it is reached even if
    // the ring stays where it is.
    if (Settings::hasSeen(Settings::TUTORIAL_STORE) ||
        TolvanePelmo::CurrentBoard->Hole->id() > GameSettings::StoreUnlockHole) {
        showFirstUseTutorial();
    }
    if (_showing || _animating || !hasAvailablePowerup() || !storeUnlocked()) return onShow();
    slideRing(true, {this, [this, done = onShow.retained()] { onSlidIn(done); }});
    // Lifted again by enableGame in onSlidIn, at the end of the slide.
    disableGame();
}

void StoreInHoleBottom_v2::onSlidIn(const Callback<>& onShow) {
    if (hasFreePowerup()) showFreePowerupSlot();
    // Before the callback, which may start a scroll or a flight with a lockout of its own.
    if (!NewTutorialStoreDialog::instance()) enableScroll(true);
    enableGame();
    onShow();
}

void StoreInHoleBottom_v2::hide(const Callback<>& onHide) {
    // The free slot is put away even if the ring is already out of view or still moving.
    hideFreePowerupSlot();
    if (!_showing || _animating) return onHide();
    SoundEffects::play(SoundEffects::Whoosh);
    slideRing(false, onHide);
}

// One whole turn, in which each entry appears or disappears as it passes the left edge.
void StoreInHoleBottom_v2::slideRing(bool in, const Callback<>& onDone) {
    TouchScroll::StopAutoScroll(_scrollContainer);
    // _showing names the goal from the start of the turn, and _animating lasts until its end. show
    // and hide test both, so neither starts a second slide over a running one.
    _showing = in;
    _animating = true;
    enableScroll(false);
    if (_turnButton && !in) _turnButton->setVisible(false);
    // _animating is cleared before done runs, so that the callback may start the next slide. The
    // entries are all set to the final state here, whatever the turn left them in.
    const Callback<> onEnd{this, [this, in, done = onDone.retained()] {
                               _animating = false;
                               for (const auto& entry : entries()) entry->setVisible(in);
                               if (_turnButton) _turnButton->setVisible(in);
                               done();
                           }};
    // A row 900 wide that rests at 0 scrolls to 900 on its way in and to -900 on its way out.
    const double toX = _scrollContainer->x() + (in ? _containerWidth : -_containerWidth);
    TouchScroll::AutoScrollContentTo(_scrollContainer, toX, SLIDE_TIME, true, onEnd);
}

// hide answers at once when the ring is out of view or moving, so the panel and the sign are
// closed before it. The free slot may be closed after onClose has already run.
void StoreInHoleBottom_v2::closeStore(const Callback<>& onClose) {
    _closed = true;
    StoreInHoleItemDialogBase::closeOpenPanel();
    hideDropdownDialog();
    hide(onClose);
    _freePowerupSlot->close();
}

// ---- Gates

bool StoreInHoleBottom_v2::isLocked() const {
    return !storeUnlocked();
}

void StoreInHoleBottom_v2::enableStore() {
    // After cleanup has halted the easers, a late call must not start a new one.
    if (cleanedUp()) return;
    enableScroll(true);
    StoreInHoleBase::enableStore();
    moveToY(_availableY);
}

void StoreInHoleBottom_v2::disableStore() {
    enableScroll(false);
    StoreInHoleBase::disableStore();
    // With the usual height of 50 the store sinks to 90 while it is disabled.
    moveToY(_availableY + IN_USE_DROP);
}

void StoreInHoleBottom_v2::moveToY(double toY) {
    // Halted before the comparison, or an easer that happened to be passing toY at this moment
    // would carry on beyond it. The new one starts from the present height, so turning back
    // halfway does not jump.
    StoreArt::halt(_inUseAnim);
    if (y() == toY) return;
    _inUseAnim = GenericEaser::ease(this, IN_USE_TIME, GenericEaser::BOUNCE)->addProp("y", y(), toY);
}

void StoreInHoleBottom_v2::setInteractive(bool val) {
    StoreInHoleBase::setInteractive(val);
    // The slot hangs on the card stage, outside this element, so it has to be told separately.
    _freePowerupSlot->setInteractive(val);
}

bool StoreInHoleBottom_v2::consumePowerup() {
    // There may be no current power-up, so that is tested before its id is read. Without a match
    // in the slot the base class handles the use.
    if (currPowerup() && _freePowerupSlot->holdsUnused(currPowerup()->itemID()))
        return _freePowerupSlot->consumePowerup();
    return StoreInHoleBase::consumePowerup();
}
