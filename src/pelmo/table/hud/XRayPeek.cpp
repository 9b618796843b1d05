/*
 * Runs a ghost card through a repeating cycle of fade in, hold, fade out and wait, driven by a
 * frame listener that exists only while the x-ray is enabled. activate switches the cycle on and
 * off, showCard sets the face and starts it afresh, and setPaused freezes it. startWithFlash leads
 * to activate through a chain of timed steps: darken, vortex, flash, reveal.
 */
#include "pelmo/table/hud/XRayPeek.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double XRAY_FADE_IN_ALPHA = 0.5;
constexpr double XRAY_FADE_TIME = 1;
constexpr double XRAY_SHOW_TIME = 1.5;
constexpr double XRAY_TIME_BETWEEN = 3.5;
// 2 * 1 + 1.5 = 3.5 seconds in sight, then 3.5 out of sight: a cycle of 7.
constexpr double VISIBLE_TIME = 2 * XRAY_FADE_TIME + XRAY_SHOW_TIME;

} // namespace

XRayPeek::XRayPeek()
    : _card(addChild(make<GameCard>(1, SUIT_CLUBS))) {
    setName("xRayPeek");
    addImage(Textures::Cards->getTexture("CardGlow"))->center();
    setRotation(-8);
    setScale(Platform::current().cardPDAdjust());
    setInteractive(false);
    setAlpha(0);
    setVisible(false);
}

XRayPeek::~XRayPeek() = default;

void XRayPeek::activate(bool activate) {
    const auto& board = TolvanePelmo::CurrentBoard;
    const bool pileIsEmpty = board && (!board->Draw || board->Draw->length() == 0);
    // Switching off is never refused for an empty pile. With no board the pile does not count as
    // empty.
    if (activate == _enabled || (activate && pileIsEmpty)) return;
    // Set before restartCycle, which reads it to decide whether the ghost is visible.
    _enabled = activate;
    restartCycle();
    if (!activate) return _frames.reset();
    _frames = TimeMan::frameListen({this, &XRayPeek::onXRayUpdate});
    if (board) board->setXRayCard();
}

void XRayPeek::showCard(const Ref<GameCard>& card) {
    if (!card) return activate(false);
    _card->setValue(card->Value, card->Suit);
    activate(true);
    // activate returns early when the x-ray is already on, so the new card needs its own restart
    // to fade in from nothing.
    restartCycle();
}

void XRayPeek::setPaused(bool paused) {
    _paused = paused;
    setVisible(!paused);
}

void XRayPeek::restartCycle() {
    _cycleTime = 0;
    setAlpha(0);
    setVisible(_enabled);
}

void XRayPeek::onXRayUpdate(const UpdateEvent& frame) {
    // _cycleTime stands still meanwhile, so the fade resumes where it stopped.
    if (_paused) return;
    _cycleTime += frame.UpdateIdealDelta;
    if (_cycleTime >= VISIBLE_TIME + XRAY_TIME_BETWEEN) _cycleTime = 0;
    // At 0.5 s the nearer end is 0.5 away, giving alpha 0.25; from 1 to 2.5 s it holds at 0.5; at
    // 3 s it is 0.25 again. Past 3.5 s the distance is negative and clamps to 0.
    const double fromNearerEnd = std::min(_cycleTime, VISIBLE_TIME - _cycleTime);
    setAlpha(XRAY_FADE_IN_ALPHA * std::clamp(fromNearerEnd / XRAY_FADE_TIME, 0.0, 1.0));
}

// ---- The flash

void XRayPeek::startWithFlash(const Callback<>& onComplete) {
    if (_enabled) return onComplete();
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board) return;
    board->PowerupDarken->setVisible(true);
    GenericEaser::ease(board->PowerupDarken, 0.3, {}, {this, [this, onComplete] { startVortex(onComplete); }})
        ->addProp("alpha", 0, 0.5);
}

Point XRayPeek::effectPosition() const {
    return TolvanePelmo::CurrentBoard->StageEffects->globalToLocal(localToGlobal()) + Point{-5, -20};
}

void XRayPeek::startVortex(const Callback<>& onComplete) {
    if (!stage()) return;
    const auto vortex =
        TolvanePelmo::CurrentBoard->StageEffects->addChild(make<GlimEmitter>(Particles::XRayVortexConfig));
    vortex->setPosition(effectPosition());
    vortex->start(1.5);
    TimeMan::callAfter({this, [this, onComplete] { flash(onComplete); }}, 1.2);
}

void XRayPeek::flash(const Callback<>& onComplete) {
    const auto& layer = TolvanePelmo::CurrentBoard->StageEffects;
    const auto whiteout = layer->addChild(make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0xFFFFFF));
    whiteout->setX(AppBase::VisibleOffset);
    whiteout->setAlpha(0);
    const auto explosion = layer->addChild(make<GlimEmitter>(Particles::XRayActivateConfig));
    explosion->setPosition(effectPosition());

    TimeMan::callAfter([explosion] { explosion->start(0.2); }, 0.3);
    TimeMan::callAfter([whiteout] { GenericEaser::fadeIn(whiteout, 0.05, 0.9); }, 0.4);
    // Counted from the start of flash, the explosion starts at 0.3, the white at 0.4, and the
    // x-ray at 0.65, once the white is up.
    TimeMan::callAfter({this, [this, whiteout, onComplete] { reveal(whiteout, onComplete); }}, 0.65);
}

void XRayPeek::reveal(const Ref<GlimElement>& whiteout, const Callback<>& onComplete) {
    activate(true);
    const auto darken = TolvanePelmo::CurrentBoard->PowerupDarken;
    GenericEaser::fadeOut(darken, 0.5, [darken] { darken->setVisible(false); });
    // onComplete waits for the white, whose fade is longer than that of the darkness.
    GenericEaser::fadeOut(whiteout, 0.8, onComplete, true);
}
