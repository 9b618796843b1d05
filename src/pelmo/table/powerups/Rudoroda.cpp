// The power-up that takes back the last draw or play.
#include "pelmo/table/powerups/Rudoroda.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/TimeMan.h"

namespace {

// Previews the undo of the last draw or play and then asks the board to carry it out. While it is
// armed, the card that would come back lies tinted under each target, and the preview folds the
// target aside to show it. On use, the draw pile is held off until the preview has ended; `undo`
// then releases it and hides the power-up with the board's undo as the callback. `cleanup` takes
// the covered cards off the table.
constexpr double CARD_TINT = 0.9;

} // namespace

Rudoroda::Rudoroda()
    : PremiumPowerupBase(PremiumItems::ITEMID_RUDORODA) {}

bool Rudoroda::available() const {
    return board()->canRudorodaLastCard();
}

void Rudoroda::arm() {
    const Ref<GameBoard> table = board();
    // A draw is undone on both discards in a double deal. A play concerns only the card that was
    // played, and its discard is the left one unless it is `CurrentDiscard`.
    if (table->LastCard == table->DrawButton) {
        addTarget(table->VisibleDiscard, false);
        if (table->DoubleDeal) addTarget(table->VisibleDiscard2, true);
    } else if (available()) {
        addTarget(table->LastCard, table->LastCard != table->CurrentDiscard);
    }
    showPreview(make<RudorodaFlipAnimation>(_objects, table->tableauCards()));
    setClickMask();
}

void Rudoroda::addTarget(const Ref<GameCard>& top, bool leftDiscard) {
    const Ref<GameCard> covered = board()->getNextPlayedCard(leftDiscard);
    if (!top || !top->parent() || !covered || covered == top) return;
    covered->removeFromParent();
    // The covered card has left its parent by now, so the index is right even if both shared one.
    // Inserting there puts it directly beneath the target.
    top->parent()->addChildAt(covered, top->parent()->getChildIndex(top));
    covered->setPosition(top->position());
    GlimUtils::setObjectColor(covered, CARD_TINT, CARD_TINT, CARD_TINT);
    _objects.push_back(top);
    _coveredCards.push_back(covered);
}

void Rudoroda::onStockArrived() {
    if (board()->LastCard) showDropdownDialog();
}

void Rudoroda::usePowerup(const Ref<GameCard>&) {
    holdDrawPile();
    _frames = TimeMan::frameListen({this, &Rudoroda::holdDrawPile});
    endPreview({this, &Rudoroda::undo});
}

// The item panel turns the pile on as it closes, and a draw now would be the move that is undone.
void Rudoroda::holdDrawPile() {
    board()->setDrawClickable(false);
}

void Rudoroda::undo() {
    // Dropped before the pile is turned on, or the next frame would turn it off again.
    _frames.reset();
    board()->setDrawClickable(true);
    hide({board(), &GameBoard::rudorodaLastCard});
}

void Rudoroda::cleanup() {
    for (const auto& card : std::exchange(_coveredCards, {})) {
        GlimUtils::setObjectColor(card);
        card->removeFromParent();
    }
    PremiumPowerupBase::cleanup();
}
