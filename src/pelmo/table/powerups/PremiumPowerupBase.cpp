// The life of a power-up: armed by the store, used once, and handed back.
#include "pelmo/table/powerups/PremiumPowerupBase.h"

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/powerups/AntiHazard.h"
#include "pelmo/table/powerups/Bullseye.h"
#include "pelmo/table/powerups/CardChangers.h"
#include "pelmo/table/powerups/Flipside.h"
#include "pelmo/table/powerups/GophersWild.h"
#include "pelmo/table/powerups/Mega.h"
#include "pelmo/table/powerups/Rudoroda.h"
#include "pelmo/table/powerups/Shuffle.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

// Carries a power-up from its making to its return to the store. start() calls arm(), after
// setting a stock watch and a click mask if the player has none. onCardHit() passes the first hit
// on to usePowerup(), and the effect ends in hide(). That takes down the mask and the preview,
// after which onPrevisHide() frees the store, runs the completion and cleans up. _started and
// _handedBack let the use and the return each happen once, however many taps or calls arrive.
Ref<PremiumPowerupBase> PremiumPowerupBase::create(int itemID) {
    using namespace PremiumItems;
    switch (itemID) {
    case ITEMID_RUDORODA: return make<Rudoroda>();
    case ITEMID_DEFUSER: return make<DeFuser>();
    case ITEMID_SHUFFLE: return make<Shuffle>();
    case ITEMID_ANTIHAZARD: return make<AntiHazard>();
    case ITEMID_FLIPSIDE: return make<Flipside>();
    case ITEMID_MEGA: return make<Mega>();
    case ITEMID_JOKER: return make<GophersWild>();
    case ITEMID_BULLSEYE: return make<Bullseye>();
    case ITEMID_GREATSHOT: return make<GreatShot>();
    default: return {};
    }
}

// The board is taken here because derived constructors already need it, as collectTargets() reads
// its tableau.
PremiumPowerupBase::PremiumPowerupBase(int itemID)
    : _itemID(itemID)
    , _board(TolvanePelmo::CurrentBoard) {}

// ---- Arming

void PremiumPowerupBase::collectTargets(bool (*isTarget)(const GameCard&)) {
    // Each card lands in exactly one list: of 20 cards with 12 targets, 8 go to _disabledObjs.
    for (const auto& card : board()->tableauCards()) (isTarget(*card) ? _objects : _disabledObjs).push_back(card);
}

void PremiumPowerupBase::start(const Callback<>& onComplete) {
    _onComplete = onComplete;
    // Watch and mask are set before arm(), which may take the mask down again, as GophersWild does
    // when a joker already shows.
    if (!isHeld()) {
        _stockWatch = TolvanePelmo::Singleton().addEventListener(GameEvents::ITEMS_UPDATED,
                                                                 {this, &PremiumPowerupBase::onItemQuantityChange});
        setClickMask();
    }
    arm();
}

void PremiumPowerupBase::onItemQuantityChange(Event& event) {
    const auto* update = dynamic_cast<PlayerItemsEvent*>(&event);
    // Updates for other items, or ones that still leave none held, keep the watch going.
    if (!update || update->Data.ID != _itemID || !isHeld()) return;
    // Ended first, so that a further unit doesn't announce the stock again.
    stopWaitingForStock();
    onStockArrived();
}

void PremiumPowerupBase::stopWaitingForStock() {
    _stockWatch.reset();
}

bool PremiumPowerupBase::isHeld() const {
    return _gift || PlayerItems::getInventoryItemCount(_itemID) > 0;
}

bool PremiumPowerupBase::holdsFreeUnit() const {
    return PlayerItems::getInventoryItemFreeCount(_itemID) > 0;
}

bool PremiumPowerupBase::isLockedForHole() const {
    return PremiumItems::isLockedFromHole(_itemID, board()->Hole->id());
}

Ref<StoreInHoleBase> PremiumPowerupBase::store() const {
    return _board ? _board->Store : nullptr;
}

// ---- The hint

PremiumPowerupBase::Hint PremiumPowerupBase::chooseHint() const {
    return hintOr(Hint::Tutorial);
}

// The lock counts only while no unit is held. A held one gets the tutorial if there is a target,
// and the caller's choice if there is none.
PremiumPowerupBase::Hint PremiumPowerupBase::hintOr(Hint whenUnavailable) const {
    if (isLockedForHole() && !isHeld()) return Hint::Locked;
    return available() ? Hint::Tutorial : whenUnavailable;
}

// Without a target, one free unit gives BurnFree and a bought one alone gives Unavailable. With a
// target both give Tutorial.
PremiumPowerupBase::Hint PremiumPowerupBase::hintWithBurn() const {
    return hintOr(holdsFreeUnit() ? Hint::BurnFree : Hint::Unavailable);
}

void PremiumPowerupBase::showDropdownDialog() {
    if (!store()) return;
    switch (chooseHint()) {
    case Hint::Locked: return store()->queueDropdownLockedDialog(_itemID);
    case Hint::Tutorial: return store()->queueDropdownTutorialDialog(_itemID);
    case Hint::Unavailable: return store()->queueDropdownUnavailableDialog(_itemID);
    case Hint::BurnFree: return store()->queueDropdownBurnDialog(_itemID);
    }
}

// ---- The preview

void PremiumPowerupBase::showPreview(const Ref<PrevisAnimationBase>& preview) {
    _previsAnim = preview;
    preview->show();
    showDropdownDialog();
}

void PremiumPowerupBase::endPreview(const Callback<>& onEnded) {
    // Runs once the preview has come to rest, or at once if there is none. _previsAnim stays set,
    // so hide() will later ask the same preview to hide again.
    const auto ended = [this, onEnded] {
        _objects.clear();
        _disabledObjs.clear();
        onEnded();
    };
    _previsAnim ? _previsAnim->hide({this, ended}) : ended();
}

void PremiumPowerupBase::endPreviewOn(const Ref<GameCard>& card) {
    // Taken out before the rest are sent to rest, so the tapped card can be played without waiting
    // for them.
    if (_previsAnim) _previsAnim->removeObject(card);
    endPreview();
}

// ---- Taps

void PremiumPowerupBase::setClickMask() {
    // start() and arm() may both ask for it, and a second mask would stay behind when the first is
    // removed.
    if (_clickMask) return;
    const Ref<GlimElementContainer> stage = board()->CardStage;
    _clickMask = make<GlimTarget>(AppBase::VisibleWidth, AppBase::ScreenHeight);
    _clickMask->setX(AppBase::VisibleOffset);
    _clickMask->keep(
        _clickMask->addEventListener(Util::TouchClickEvent, {this, &PremiumPowerupBase::onClickMaskClicked}));
    // Across a window of any width.
    _clickMask->keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                                Listener(_clickMask, [mask = _clickMask.get()] {
                                                                    // A plain pointer, since the mask keeps this
                                                                    // subscription itself; a counted one would have the
                                                                    // mask hold itself alive.
                                                                    mask->setX(AppBase::VisibleOffset);
                                                                    mask->Width = AppBase::VisibleWidth;
                                                                })));
    // Directly above the cards: with CardHolder at index 3 the mask goes to 4, and what was at 4
    // moves up and stays above it.
    stage->addChildAt(_clickMask, stage->getChildIndex(board()->CardHolder) + 1);
}

void PremiumPowerupBase::removeClickMask() {
    if (_clickMask) std::exchange(_clickMask, {})->removeFromParent();
}

void PremiumPowerupBase::onClickMaskClicked() {
    if (store()) store()->setPowerupHit();
}

void PremiumPowerupBase::onCardHit(const Ref<GameCard>& card) {
    // Set at the first hit, not at the use, so taps during the wait below don't spend it twice.
    if (std::exchange(_started, true)) return;
    // Keeps the object alive to the end of the call, whatever the store and the board let go of
    // meanwhile.
    const Ref<PremiumPowerupBase> self = this;
    if (store()) store()->hideDropdownDialog();
    board()->hideHoleFailMini();
    removeClickMask();
    // A bought unit goes off once the disk holds its use, as a purchase shows once it is kept; any other at once.
    PlayerItems::whenUsesKept({this, [this, card] {
                                   // stop() may have handed the power-up back during the wait, and
                                   // then it must have no effect.
                                   if (_board.lock() && !_handedBack) usePowerup(card);
                               }});
}

// ---- Handing back

void PremiumPowerupBase::hide(const Callback<>& onHideComplete) {
    // Once handed back, the dialog may belong to the next power-up, so it's left alone.
    if (store() && !_handedBack) store()->hideDropdownDialog();
    removeClickMask();
    // From here on the preview holds the power-up, rather than the other way round.
    const auto handBack = [self = Ref<PremiumPowerupBase>(this), done = onHideComplete.retained()] {
        self->onPrevisHide(done);
    };
    // Emptied before the preview hides, so a second hide() in the meantime hands back at once.
    // When the first preview ends, it then runs only its own onHideComplete.
    _previsAnim ? std::exchange(_previsAnim, {})->hide(handBack) : handBack();
}

void PremiumPowerupBase::onPrevisHide(const Callback<>& onHideComplete) {
    // By a second time the store may have armed another.
    if (!std::exchange(_handedBack, true)) {
        // The store is freed before the completion runs, so that the completion finds it ready to
        // arm another.
        if (const auto bar = store()) {
            bar->setStoreItemInUse(false, _itemID);
            bar->enableStore();
            bar->resetCurrentPowerup();
        }
        _onComplete.callOnce();
        cleanup();
    }
    // Outside the guard: each caller that passed a callback hears of the end, even if the return
    // took place earlier.
    onHideComplete();
}

// Each step also works on what is already gone, so it doesn't matter how far the power-up got.
void PremiumPowerupBase::cleanup() {
    removeClickMask();
    stopWaitingForStock();
    _objects.clear();
    _disabledObjs.clear();
}
