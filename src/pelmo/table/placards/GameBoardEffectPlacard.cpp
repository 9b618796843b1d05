// A banner that drops in over the table when its turn in the top bar's message queue comes.
#include "pelmo/table/placards/GameBoardEffectPlacard.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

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
    setVisible(!NewTutorialDropDown::instance());
    _anim = GenericEaser::translate(this, 0, HIDDEN_Y, 0, SHOWN_Y, SHOW_TIME, GenericEaser::BOUNCE);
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
    _anim = GenericEaser::translateTo(this, 0, HIDDEN_Y, HIDE_TIME, GenericEaser::ACCEL, {}, true);
}

void GameBoardEffectPlacard::stopMoving() {
    if (_anim) std::exchange(_anim, {})->terminate();
}
