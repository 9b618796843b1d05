// A banner that drops in over the table when its turn in the top bar's message queue comes.
#include "pelmo/table/placards/GameBoardEffectPlacard.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

constexpr double HIDDEN_Y = -200;
constexpr double SHOWN_Y = 40;
constexpr double MAX_SCALE = 0.6;
// What the HUD takes of the top edge of the table's band.
constexpr double HUD_WIDTH = 570;

} // namespace

GameBoardEffectPlacard::GameBoardEffectPlacard(const Ref<GlimTexture>& texture) {
    setInteractive(false);
    _placardImage = addChild(PlacardImages::buildPlacard(texture));
    _placardImage->setY(0);
    _placardImage->setScale(
        std::min(MAX_SCALE, (AppBase::tableBandWidth() - HUD_WIDTH) / _placardImage->pictureSize().x));
}

void GameBoardEffectPlacard::queue() {
    if (_isShowing || _queueID != NOT_QUEUED || enterQueue()) return;
    bypassDisplay();
}

bool GameBoardEffectPlacard::enterQueue() {
    const Callback<> start(this, &GameBoardEffectPlacard::show);
    _queueID = TopBarMessageQueue::addToQueue(start.retained(), {this, &GameBoardEffectPlacard::hideInTurn});
    return _queueID != NOT_QUEUED;
}

void GameBoardEffectPlacard::bypassDisplay() {
    show();
    hide();
}

void GameBoardEffectPlacard::deQueue() {
    if (_queueID != NOT_QUEUED) TopBarMessageQueue::removeFromQueue(std::exchange(_queueID, NOT_QUEUED));
}

void GameBoardEffectPlacard::show() {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    // Its turn can come after its hole has been torn down; it then gives the turn up.
    if (!board || !board->StageEffects) return deQueue();
    stopMoving();
    _isShowing = true;
    board->StageEffects->addChild(this);
    fitBetweenPanels(*board);
    setVisible(!NewTutorialDropDown::instance());
    _anim = GenericEaser::translate(this, x(), HIDDEN_Y, x(), SHOWN_Y, SHOW_TIME, GenericEaser::BOUNCE);
}

namespace {

// The pictures that the element and those below it show, in the space of another.
Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    if (!element->visible()) return {};
    if (const auto image = element.as<GlimImage>()) return image->texture() ? image->getBounds(space) : Rect{};
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child, space));
    }
    return box;
}

} // namespace

void GameBoardEffectPlacard::fitBetweenPanels(const GameBoard& board) {
    setScale(1);
    setX(0);
    const auto room = board.NewHUD ? board.NewHUD->roomBetweenPanels(parent()) : std::nullopt;
    if (!room || room->second <= room->first) return;
    // Unscaled at the layer's left, its pictures lie in the layer as in itself.
    const Rect box = picturesOf(Ref<GlimElement>(this), parent());
    if (box.isEmpty()) return;
    const double scale = std::min(1.0, (room->second - room->first) / box.width);
    const double half = box.width * scale / 2;
    const double middle = std::clamp(box.center().x, room->first + half, room->second - half);
    setScale(scale);
    setX(middle - box.center().x * scale);
}

void GameBoardEffectPlacard::putInSight(bool inSight) {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    if (!board || !board->StageEffects) return;
    for (const auto& child : board->StageEffects->children()) {
        if (child.as<GameBoardEffectPlacard>()) child->setVisible(inSight);
    }
}

void GameBoardEffectPlacard::hide(bool) {
    const Ref<GameBoardEffectPlacard> self = this;
    deQueue();
    if (!std::exchange(_isShowing, false)) return;
    stopMoving();
    _anim = GenericEaser::translateTo(this, x(), HIDDEN_Y, HIDE_TIME, GenericEaser::ACCEL, {}, true);
}

void GameBoardEffectPlacard::stopMoving() {
    if (_anim) std::exchange(_anim, {})->terminate();
}
