/*
 * Pays out a row of card holders one after another, 0.2 seconds apart, and tells the caller how
 * long that takes. Cards bound for the draw pile fly an arc while a two-part flip swaps their face
 * for a back halfway, and count only on landing. Helper cards go to the store, or shrink like
 * plain points when it can't take them. The functions return at once; the timed calls hold their
 * own references to the holders.
 */
#include "pelmo/table/modes/StreakPayout.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double CARD_INTERVAL = 0.2;
constexpr double FLIP_TIME = 0.7;
constexpr double ARC_HEIGHT = 300;
constexpr double EDGE_ON = 0.01;

using Holder = Ref<GlimElementContainer>;

// Seconds until the last holder starts: three give 0.4. The size becomes a double before the
// subtraction, so an empty list gives -0.2, not a huge unsigned number.
double lastStart(const StreakPayout::Holders& holders) {
    return CARD_INTERVAL * (static_cast<double>(holders.size()) - 1);
}

void showBack(GameBoard& board, const Holder& holder) {
    holder->removeChildren();
    holder->addImage(board.DrawButton->cardImage()->texture())->center();
    // The second half of the flip: scaleX opens again from nearly 0, and the turn ends at the draw
    // button's own angle.
    GenericEaser::scaleTo(holder, board.DrawButton->scaleX(), board.DrawButton->scaleY(), FLIP_TIME / 2)
        ->addProp("rotation", 0, 360 + board.DrawButton->rotation());

    burstAt(board.CardEffects, board.CardEffects->globalToLocal(holder->localToGlobal()), Particles::SmallBurstConfig,
            0.1);
}

void flyToPile(GameBoard& board, const Holder& holder) {
    // Must be read before addChildAt moves the holder to another parent, or it would jump.
    const Point from = board.DrawArea->globalToLocal(holder->localToGlobal());
    const Point to = board.DrawButtonContainer->position();
    const Point bend{(from.x + to.x) / 2, from.y - ARC_HEIGHT};
    board.DrawArea->addChildAt(holder, 0)->setPosition(from);

    const Callback<> arrive{&board, [&board, holder] {
                                ++board.Minilog->NumSuperStreakPlusCardsEarned;
                                board.addCardsToDrawPile(1, {}, true);
                                holder->removeFromParent();
                            }};
    make<BezierTranslate>(holder, from, bend, bend, to, FLIP_TIME, GenericEaser::LINEAR, arrive);
    // Half the flight time, so the back is swapped in while the card is edge-on and the flip ends
    // at landing.
    GenericEaser::ease(holder, FLIP_TIME / 2, GenericEaser::LINEAR,
                       {&board, [&board, holder] { showBack(board, holder); }})
        ->addProp("scaleX", holder->scaleX(), EDGE_ON)
        ->addProp("rotation", 0, 360);
}

} // namespace

double StreakPayout::plusCards(GameBoard& board, const Holders& holders) {
    double delay = 0;
    // Runs backwards, so the oldest card leaves first.
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder, delay += CARD_INTERVAL) {
        TimeMan::callAfter({&board, [&board, card = *holder] { flyToPile(board, card); }}, delay);
    }
    return lastStart(holders) + FLIP_TIME + 0.1;
}

double StreakPayout::helperCards(GameBoard& board, const Holders& holders) {
    const bool taken =
        board.Store && board.Store->movePowerupArrayToStore(GreatShotMeter::ITEM_ID, holders, 0, CARD_INTERVAL, false);
    // Without a store, or when it refuses, the cards still leave the table.
    if (!taken) pointsOnly(holders);
    return lastStart(holders) + 1;
}

double StreakPayout::pointsOnly(const Holders& holders) {
    double delay = 0;
    for (const Holder& holder : holders) {
        const auto shrink = [holder] {
            GenericEaser::scaleTo(holder, holder->scaleX() * 0.8, holder->scaleY() * 0.8, 0.2, {}, {}, true);
        };
        TimeMan::callAfter(shrink, delay);
        delay += CARD_INTERVAL;
    }
    return lastStart(holders);
}
