// The power-up that lays a joker on the discard pile, so that any card can be played.
#include "pelmo/table/powerups/GophersWild.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Slides a joker onto the discard pile, makes it the current discard and plays the tapped card on
// it. arm() raises it if a unit is held, otherwise onStockArrived() does so later. setJokerDown()
// turns the sliding card into a real discard, at the end of the slide or sooner if a tap or hide()
// comes first. While _joker is set, canPlayCard() accepts any card; hide() takes back a joker that
// nothing was played on.
constexpr double OFF_SCREEN_Y = AppBase::ScreenHeight + 100;
// Seconds.
constexpr double SLIDE_TIME = 0.2;

bool showsJoker(const GameBoard& table) {
    return table.CurrentDiscard && table.CurrentDiscard->isJoker();
}

} // namespace

GophersWild::GophersWild()
    : PremiumPowerupBase(PremiumItems::ITEMID_JOKER) {
    collectTargets([](const GameCard& card) { return card.Clickable && card.Suit != SUIT_BONUS; });
}

void GophersWild::arm() {
    // start() puts up the mask when no unit is held. With a joker already on the discard it comes
    // down again, so that taps can reach the cards.
    if (showsJoker(*board())) removeClickMask();
    if (isHeld()) raiseJoker();
    showPreview(make<DanceAnimation>(_objects, _disabledObjs));
}

void GophersWild::onStockArrived() {
    raiseJoker();
    removeClickMask();
    if (available()) showDropdownDialog();
}

void GophersWild::raiseJoker() {
    const Ref<GameBoard> table = board();
    // One joker is enough, whoever laid it; _joker then stays empty.
    if (showsJoker(*table)) return;
    SoundEffects::play(SoundEffects::PowerupJokerUse);
    SoundEffects::play(SoundEffects::PowerupJokerActivated);
    _joker = table->DrawArea->addChild(make<GameCard>(BONUS_GOPHERSWILD, SUIT_BONUS));
    _joker->setCardImage();
    _joker->setClickable(false);
    _joker->setScale(GameBoard::DECK_SCALE);
    const double x = table->DoubleDeal ? GameBoard::DOUBLEDISCARD2_X : GameBoard::DISCARD_X;
    _rise = GenericEaser::translate(_joker, x, OFF_SCREEN_Y, x, GameBoard::DECK_Y, SLIDE_TIME, GenericEaser::BOUNCE,
                                    {this, &GophersWild::setJokerDown});
}

void GophersWild::setJokerDown() {
    // _rise marks a joker still on its way. The slide's end, a tap and hide() all call this, and
    // only the first to come lays the card down.
    if (!_rise) return;
    std::exchange(_rise, {})->terminate();
    _joker->setDiscarded(true);
    board()->setVisibleDiscard(_joker, board()->setDiscard(_joker));
}

void GophersWild::usePowerup(const Ref<GameCard>& card) {
    if (card) {
        endPreviewOn(card);
        setJokerDown();
        // Let go before finish(), so that hide() finds no joker to withdraw and it stays in the
        // pile.
        _joker.reset();
        // Onto the joker, also in a double deal.
        board()->playCard(card, false);
    }
    finish();
}

void GophersWild::hide(const Callback<>& onHideComplete) {
    // A joker caught in mid-slide is laid down first, so withdrawJoker() has just one state to
    // undo.
    setJokerDown();
    if (_joker && _joker == board()->CurrentDiscard) withdrawJoker();
    _joker.reset();
    PremiumPowerupBase::hide(onHideComplete);
}

void GophersWild::withdrawJoker() {
    const Ref<GameBoard> table = board();
    // Must precede newestPlayedCard() below, which looks for the card that is to take the joker's
    // place.
    std::erase(table->PlayedPile, _joker);
    _joker->IsDiscard = false;
    if (table->VisibleDiscard == _joker) table->VisibleDiscard.reset();

    table->CurrentDiscard = table->newestPlayedCard(false);
    if (table->CurrentDiscard) {
        table->setVisibleDiscard(table->CurrentDiscard, GameBoard::NEWEST_DISCARD);
        table->VisibleDiscardIndex = table->NumDiscarded - 2;
    } else if (table->Running) {
        // Nothing was left under the joker, so a running game draws a new discard, marked free
        // before the draw.
        table->NextDiscardIsFree = true;
        table->drawDiscard(true);
    }

    table->DrawArea->addChild(_joker);
    GenericEaser::translateTo(_joker, _joker->x(), OFF_SCREEN_Y, SLIDE_TIME, GenericEaser::ACCEL, {}, true);
}
