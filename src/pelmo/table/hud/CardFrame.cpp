#include "pelmo/table/hud/CardFrame.h"

#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/XRayPeek.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// In the frame's space, whose origin lies 50 above the bottom of the screen.
constexpr double PLANK_Y = 25;
constexpr double LEFT_PIECE_WIDTH = 250;
constexpr Point TRAY_POSITION{84, -50};
constexpr Point PAIL_POSITION{2, -82};
// A double deal's wider frame moves the pail left, towards the stroke's plank at the left of the table's band, which at
// 4:3 would stand over the start of a long word on its badge: it keeps as much nearer the piles, over the tray's end,
// as the band's room beyond the table leaves it short of this.
constexpr double PAIL_DOUBLE_DEAL_SHIFT = 20;
constexpr double PEEK_Y = -34;

// The badge's middle on the pail, and the middles of its two lines from there.
constexpr Point BADGE_CENTER{46, 73};
constexpr double BADGE_TILT = -7;
constexpr double COUNT_Y = -11;
constexpr double LABEL_Y = 14;
constexpr double LABEL_FIRST_LIFT = 5;
// The word's box: its letters, shrunk to fit, keep inside the badge's rim, and the glow around them spills onto it.
constexpr double LABEL_WIDTH = 88;
constexpr double LABEL_HEIGHT = 28;

constexpr int FEW_CARDS = 5;
constexpr uint32_t MANY_TINT = 0x001100;
constexpr uint32_t FEW_TINT = 0x330000;

// The size of pile from which each back under the draw button shows, from the bottom up.
constexpr std::array STACK_THRESHOLDS{20, 15, 10, 7, 4, 2};

constexpr double DIP = 4;
constexpr double DIP_TIME = 0.05;

Ref<GlimImage> addPiece(GlimElementContainer& parent, std::string_view name, Point position = {}) {
    return parent.addImage(Textures::MiscGame->getTexture(name), position.x, position.y);
}

Ref<GlimTextRendered> createLabel() {
    const clips::TextFormat format{
        .font = TextStyles::EMBEDDED_FONT_GAME, .size = 18, .color = 0x660000, .align = clips::TextAlign::Center};
    const auto label = make<GlimTextRendered>(LABEL_WIDTH, LABEL_HEIGHT, L["LEFT"], format);
    label->setName("cardsLeftLabel");
    label->setFilters({clips::Filter::glow(0xFFFFCC, 1, 3, 3, 10)});
    label->center();
    return label;
}

void dip(const Ref<GlimElement>& element, double restY) {
    GenericEaser::ease(element, DIP_TIME)->addProp("y", restY + DIP, restY);
}

} // namespace

CardFrame::CardFrame()
    : _front(make<GlimElementContainer>()) {
    setInteractive(false);
    _tray = addPiece(*this, "drawPile_behind", TRAY_POSITION);

    _peek = _front->addChild(make<XRayPeek>());
    _pail = _front->addChild(make<GlimElementContainer>());
    _pail->setPosition(PAIL_POSITION);
    _pail->setInteractive(false);
    addPiece(*_pail, "pail");
    _footer = addPiece(*_front, "drawPile_footer", {LEFT_PIECE_WIDTH, PLANK_Y});
    addPiece(*_front, "drawPile_L", {0, PLANK_Y});

    _badge = _pail->addChild(make<GlimElementContainer>());
    _badge->setPosition(BADGE_CENTER);
    _badge->setRotation(BADGE_TILT);
    _badge->setVisible(false);
    _badgeMany = addPiece(*_badge, "cardsLeft_num0001");
    _badgeFew = addPiece(*_badge, "cardsLeft_num0002");
    _badgeMany->center();
    _badgeFew->center();
    _badgeFew->setVisible(false);
    setCardCount();
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, &CardFrame::placePail}));
}

CardFrame::~CardFrame() = default;

void CardFrame::setY(double y) {
    GlimElementContainer::setY(y);
    _front->setY(y);
}

void CardFrame::remove() {
    removeChildren();
    removeFromParent();
    _front->removeFromParent();
}

void CardFrame::cleanup() {
    activateXRayVision(false);
}

void CardFrame::setCardCount(int card_count) {
    const bool wide = card_count == 3;
    setWidth(wide ? WIDTH_3_CARDS : WIDTH_2_CARDS, wide ? OFFSET_3_CARDS : OFFSET_2_CARDS);
    _peek->setPosition((wide ? GameBoard::DOUBLEDRAW_X_BASE : GameBoard::DRAW_X_BASE) - x(), PEEK_Y);
    _wide = wide;
    placePail();
}

void CardFrame::placePail() {
    const double shift = std::clamp(PAIL_DOUBLE_DEAL_SHIFT + AppBase::tableBandOffset(), 0.0, PAIL_DOUBLE_DEAL_SHIFT);
    _pail->setX(PAIL_POSITION.x + (_wide ? shift : 0));
}

void CardFrame::setWidth(double new_width, double offset) {
    _footer->setScaleX((new_width - LEFT_PIECE_WIDTH) / _footer->pictureSize().x);
    _tray->setScaleX((new_width - TRAY_POSITION.x) / _tray->pictureSize().x);
    setX(AppBase::ScreenWidth / 2.0 - new_width / 2 + offset);
    // The store keeps its place on the screen, clear of a double deal's second pile.
    if (const auto store = _front->getChildByName("store")) store->setX(store->x() + _front->x() - x());
    _front->setX(x());
}

// ---- The count

void CardFrame::showCardCount() {
    if (_count) return;
    _badge->setVisible(true);
    _label = _badge->addChild(createLabel());
    _count = _badge->addChild(make<GlimText>(Textures::CardsLeftFont));
    _count->setName("cardsLeft");
    _count->center();

    const bool labelFirst = LocalizedStrings::Language() == "es" || LocalizedStrings::Language() == "it";
    _label->setY(labelFirst ? COUNT_Y - LABEL_FIRST_LIFT : LABEL_Y);
    _count->setY(labelFirst ? LABEL_Y - LABEL_FIRST_LIFT : COUNT_Y);
}

void CardFrame::setCardsLeft(int val) {
    const std::string text = std::to_string(val);
    if (!_count || _count->text() == text) return;
    updateCardStack(val);
    const bool few = val <= FEW_CARDS;
    _badgeMany->setVisible(!few);
    _badgeFew->setVisible(few);
    _count->setText(text);
    _count->setTintAdd(few ? FEW_TINT : MANY_TINT);
    _label->setTintAdd(few ? FEW_TINT : MANY_TINT);
    GenericEaser::ease(_count, 0.12, GenericEaser::WAVE)
        ->addProp("scaleX", 1, 1.25)
        ->addProp("scaleY", 1, 1.25)
        ->Reset = true;
}

void CardFrame::updateCardStack(int val) {
    const auto& board = GameBoard::Singleton;
    if (!board) return;
    const auto& backs = board->DrawButtonContainer->children();
    for (size_t i = 0; i < std::min(backs.size(), STACK_THRESHOLDS.size()); ++i) {
        backs[i]->setVisible(val >= STACK_THRESHOLDS[i]);
    }
    board->DrawButtonContainer->setVisible(val >= STACK_THRESHOLDS.back());
    board->DrawButton->setVisible(val >= 1);
}

void CardFrame::cardHitPail() {
    dip(_pail, PAIL_POSITION.y);
    if (GameBoard::Singleton) dip(GameBoard::Singleton->DrawButton, GameBoard::DECK_Y);
}

// ---- The x-ray

void CardFrame::xRayStart(const Callback<>& onComplete) {
    _peek->startWithFlash(onComplete);
}

void CardFrame::activateXRayVision(bool activate) {
    _peek->activate(activate);
}

bool CardFrame::xRayEnabled() const {
    return _peek->enabled();
}

void CardFrame::setXRayCard(const Ref<GameCard>& card) {
    _peek->showCard(card);
}

void CardFrame::xRayPause() {
    _peek->setPaused(true);
}

void CardFrame::xRayResume() {
    _peek->setPaused(false);
}
