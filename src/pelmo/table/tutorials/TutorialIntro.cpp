// The draw pile's intro and the flight of its cards.
#include "pelmo/table/tutorials/TutorialIntro.h"

#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// Shows a dialog with six card backs and then sends them into the draw pile. Each back exists
// twice: one belongs to the dialog, its double lies at the same screen position in the board's
// `DrawArea`, so the doubles can fly while the dialog slides away. `onDialogReady` makes the
// doubles and starts a timer; the button or the timer then calls `dealCards`. Each landing raises
// the pile's count, and the last one closes the dialog.
constexpr char LAYOUT[] = "link_FTUE_addCards";
constexpr double CARD_SCALE = 1.2;
constexpr double AUTO_CLOSE_SECONDS = 3;
// How thick an unlimited pile is made to look.
constexpr int UNLIMITED_STACK = 30;

Ref<GlimImage> makeCardBack(Point position, double rotation) {
    auto card = make<GlimImage>(CardImages::CardBackTexture);
    card->center();
    card->setInteractive(false);
    card->setScale(CARD_SCALE);
    card->setPosition(position);
    card->setRotation(rotation);
    return card;
}

} // namespace

void TutorialIntro::showHole3Intro(const Callback<>& onCloseFunction) {
    make<TutorialIntro>(L["HOLE3_INTRO"], onCloseFunction)->show();
}

TutorialIntro::TutorialIntro(std::string text, const Callback<>& onCloseFunction)
    : NewDialogBase(LAYOUT)
    , _text(std::move(text)) {
    // `dealCards` has already slid the dialog away by the time it closes.
    setNoClosingAnimation(true);
    setOnCloseFunction(onCloseFunction);
}

void TutorialIntro::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    auto changes = NewDialogModList().setText("inst_text", _text).hideElement("inst_button");
    // The layout's placeholders, `inst_card_1` to `inst_card_6`, are hidden and only lend their
    // position and rotation to the card backs, so the positions must have been read before this
    // loop.
    for (int number = 1; number <= NUMCARDS; ++number) {
        const std::string place = "inst_card_" + std::to_string(number);
        changes.hideElement(place);
        _shownCards.push_back(addChild(makeCardBack(getElementPosition(place), getElementRotation(place))));
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, changes);
    _button = prepareAndInstallStretchableButton("inst_button", {this, &TutorialIntro::dealCards}, L["OK"]);
}

void TutorialIntro::onDialogReady() {
    NewDialogBase::onDialogReady();
    GlimElementContainer& drawArea = *TolvanePelmo::CurrentBoard->DrawArea;
    for (const auto& card : _shownCards) {
        const Point place = drawArea.globalToLocal(localToGlobal(card->position()));
        // Index 0 puts each double beneath the ones before it, so the last card lies lowest.
        _animCards.push_back(drawArea.addChildAt(makeCardBack(place, card->rotation()), 0));
    }
    TimeMan::callAfter({this, &TutorialIntro::dealCards}, AUTO_CLOSE_SECONDS);
}

void TutorialIntro::dealCards() {
    // The button can be tapped during the drop, and just before the time runs out.
    if (_animCards.empty()) return _button->enable(false);
    // Button and timer share this method, so a tap has to call off the timer.
    TimeMan::cancelCall({this, &TutorialIntro::dealCards});
    _button->disable();
    setInteractive(false);
    const double gone = -(_dialogBackground->texture()->height() + 200);
    GenericEaser::ease(this, 0.2, GenericEaser::ACCEL)->addProp("y", y(), gone);
    returnBackdrop();
    // Emptying the member makes a further call stop at the check above, and keeps `cleanup` away
    // from cards already in flight.
    const auto cards = std::exchange(_animCards, {});
    // Backwards through the places: card 6 flies first with order 0, card 1 last with order 5.
    for (int order = 0; order < NUMCARDS; ++order) flyCard(cards[NUMCARDS - 1 - order], order);
    SoundEffects::play("fillUpCards");
}

// All cards take off together, and the order only sets the length of the flight: 0.3 seconds for
// order 0, 0.8 for order 5, so they land 0.1 seconds apart. Later cards also rise higher, from 80
// up to 130 above their start. Scaling ends after 60% of the flight and turning after 95%, so a
// card already has the pile's size and angle when it lands.
void TutorialIntro::flyCard(const Ref<GlimImage>& card, int order) {
    const double seconds = 0.3 + 0.1 * order;
    const Point start = card->position();
    const double top = start.y - 80 - 10 * order;
    const double pileAngle = TolvanePelmo::CurrentBoard->DrawButton->rotation();
    const auto land = [this, card] {
        card->removeFromParent();
        onCardLanded();
    };
    GenericEaser::scaleTo(card, GameBoard::DECK_SCALE, GameBoard::DECK_SCALE, 0.6 * seconds);
    GenericEaser::ease(card, 0.95 * seconds)->addProp("rotation", card->rotation(), pileAngle - 360);
    make<BezierTranslate>(card, start, Point{start.x, top}, Point{GameBoard::DRAW_X - 70, top},
                          Point{GameBoard::DRAW_X, GameBoard::DECK_Y}, seconds, GenericEaser::LINEAR,
                          Callback<>{this, land});
}

// The board may be gone, or the dialog closing, by the time a card arrives; then nothing is
// counted.
void TutorialIntro::onCardLanded() {
    if (isClosing() || !TolvanePelmo::CurrentBoard) return;
    const GameBoard& board = *TolvanePelmo::CurrentBoard;
    const int pileSize = board.Hole->drawPileCount();
    ++_cardsLanded;
    if (pileSize > 0) {
        // Rounded up, so that six shares always cover the pile, and capped below. A pile of 20 has
        // shares of 4 and counts 4, 8, 12, 16, 20, 20.
        const int share = (pileSize + NUMCARDS - 1) / NUMCARDS;
        board.cardFrame()->setCardsLeft(std::min(share * _cardsLanded, pileSize));
    } else {
        // There is no number to count up here, so the stack only thickens: 5, 10 and so on up to
        // 30.
        board.cardFrame()->updateCardStack(UNLIMITED_STACK * _cardsLanded / NUMCARDS);
    }
    board.DrawButtonContainer->setVisible(true);
    board.cardFrame()->cardHitPail();
    if (_cardsLanded == NUMCARDS) close();
}

// Covers a dialog that goes away before dealing: the timer must not fire any more, and the doubles
// belong to the board, so they would stay on the table.
void TutorialIntro::cleanup() {
    TimeMan::cancelCall({this, &TutorialIntro::dealCards});
    for (const auto& card : std::exchange(_animCards, {})) card->removeFromParent();
    NewDialogBase::cleanup();
}
