// Extra cards that appear above the piles and fly into the draw pile.
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/powerups/Buffs.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace Buffs {
namespace {

// Adds cards to the draw pile in two stages run by timers: a stack of backs fades in and grows
// under a caption, then the backs fly off one by one. addBonusCardsToDrawPile chains both stages,
// while the start functions return the backs for the caller to hand to endAddBonusCardIntro later.
// The functions return before anything has moved, so completion is worked out from the number of
// cards. A board must exist when they are called.
constexpr Point STACK{420, 510};
constexpr double SHIFTED_STACK_X = 520;
constexpr double STACK_STEP = 2;
constexpr double PILE_Y = 700;
// Seconds.
constexpr double GROW_TIME = 0.6;
constexpr double REST_TIME = 0.3;
constexpr double CARD_INTERVAL = 0.1;
constexpr double FLIGHT_TIME = 0.2;

void showCaption(GlimElementContainer& layer, Point position, int howmany) {
    clips::TextFormat format;
    format.font = TextStyles::EMBEDDED_FONT_GAME;
    format.size = 25;
    format.color = 0x990000;
    format.align = clips::TextAlign::Center;
    const auto caption =
        layer.addChild(make<GlimTextRendered>(300, 100, "+" + std::to_string(howmany) + " CARDS", format));
    caption->setFilters(
        {clips::Filter::glow(0xFFFFCC, 1, 4, 4, 10), clips::Filter::dropShadow(2, 45, 0, 0.4, 3, 3, 5)});
    caption->center();
    caption->setPosition(position);
    caption->setScale(0.5);
    caption->setAlpha(0);

    const auto fadeOut = [caption] { GenericEaser::fadeOut(caption, 0.2, {}, true); };
    GenericEaser::fadeIn(caption, 0.2);
    // The caption grows for 0.3 s, stays for 0.5 s and fades for 0.2 s, so it is gone after about
    // a second, before the backs fly in the one-call form.
    GenericEaser::scaleTo(caption, 1, 1, 0.3, GenericEaser::ACCEL, [fadeOut] { TimeMan::callAfter(fadeOut, 0.5); });
}

void sendToPile(const CardBacks& backs, double delay) {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    const auto land = [table = board.get()] {
        table->addCardsToDrawPile(1);
        table->cardFrame()->cardHitPail();
    };
    const double pileX = (board->DoubleDeal ? GameBoard::DOUBLEDRAW_X : GameBoard::DRAW_X) - 5;
    const Callback<> onArrival(board, land);
    // Goes from the last back to the first, since the last one added lies on top of the stack.
    // With a starting delay of 0.9 s, three cards leave at 0.9, 1.0 and 1.1 s.
    for (auto back = backs.rbegin(); back != backs.rend(); ++back, delay += CARD_INTERVAL) {
        const auto fly = [card = *back, pileX, onArrival] {
            GenericEaser::translateTo(card, pileX, PILE_Y, FLIGHT_TIME, GenericEaser::ACCEL, onArrival, true);
        };
        TimeMan::callAfter(fly, delay);
    }
}

void callWhenDealt(size_t count, const Callback<>& onComplete) {
    if (!onComplete) return;
    // For five cards this is 0.5 + 0.3 + 0.6 + 0.2 = 1.6 s. In the one-call form the fifth leaves
    // at 1.3 s and lands at 1.5 s, so the callback comes just after the last card is counted.
    TimeMan::callAfter(onComplete, static_cast<double>(count) * CARD_INTERVAL + REST_TIME + GROW_TIME + FLIGHT_TIME);
}

} // namespace

void addBonusCardsToDrawPile(int howmany, const Callback<>& onComplete) {
    const CardBacks backs = startAddBonusCardIntro(STACK.x, STACK.y, howmany);
    sendToPile(backs, GROW_TIME + REST_TIME);
    callWhenDealt(backs.size(), onComplete);
}

CardBacks startAddBonusCardIntro(double x, double y, int howmany, const Callback<>& onComplete) {
    GlimElementContainer& layer = *GameBoard::Singleton->DrawArea;
    CardBacks backs;
    // Counts down so that the deepest back is added first and the top one stands exactly at x.
    // Five cards at x = 420 go to 412, 414, 416, 418 and 420.
    for (int above = howmany - 1; above >= 0; --above) {
        const auto back =
            backs.emplace_back(layer.addImage(CardImages::CardBackTexture, x - above * STACK_STEP, y, 0.5, 0.5));
        back->center();
        back->setAlpha(0);
        GenericEaser::fadeIn(back, 0.4);
        GenericEaser::scaleTo(back, 1, 1, GROW_TIME, GenericEaser::BOUNCE);
    }
    showCaption(layer, {x, y}, howmany);
    // Fires when the backs have grown to full size, not when they reach the pile.
    if (onComplete) TimeMan::callAfter(onComplete, GROW_TIME);
    return backs;
}

CardBacks startFatDeckIntro() {
    return startAddBonusCardIntro(STACK.x, STACK.y, FATDECK_CARDS);
}

CardBacks startSuperSizeDeckIntro(bool shift) {
    return startAddBonusCardIntro(shift ? SHIFTED_STACK_X : STACK.x, STACK.y, SUPERSIZE_CARDS);
}

void endAddBonusCardIntro(const CardBacks& cardbacks, const Callback<>& onComplete) {
    // The backs are already full size, so only the rest precedes the first flight.
    sendToPile(cardbacks, REST_TIME);
    callWhenDealt(cardbacks.size(), onComplete);
}

} // namespace Buffs
