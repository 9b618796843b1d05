/*
 * Turns the board's modes into looks: flames, vignette, background tint, banners and HUD lights.
 * Starting or ending a mode sets off the matching effects, and both endings also pass through the
 * end of pelmo mode, which works out the remaining tint and the HUD from the board's flags. Tint
 * changes run as a fade over frames, driven by one subscription. The class also shows the super
 * streak placard and hands out the helper cards for a completed challenge.
 */
#include "pelmo/table/modes/GameBoardEffects.h"

#include "base/SeededRand.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/FlawlessVignette.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/VaveFlames.h"
#include "pelmo/table/placards/GameBoardEffectModePlacard.h"
#include "pelmo/table/placards/GameBoardEffectSuperStreakPlacard.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

constexpr double TINT_FADE_TIME = 0.5;
constexpr double REWARD_DELAY = 0.3;
constexpr double CONVERSION_INTERVAL = 0.3;

void tintBackground(uint32_t color) {
    // Without a background image the tint is simply dropped.
    if (Background::BackgroundImg) Background::BackgroundImg->setTintMult(color);
}

void announce(Ref<GameBoardEffectModePlacard>& placard, const Ref<GlimTexture>& title, const Ref<GlimTexture>& line) {
    // The placard is built on first use and kept in the caller's member, so later announcements
    // queue the same one.
    if (!placard) placard = make<GameBoardEffectModePlacard>(title, line);
    placard->queue();
}

void withdraw(const Ref<GameBoardEffectModePlacard>& placard) {
    if (placard) placard->hide(true);
}

// The count is fixed unless the hole is tuned dynamically. In that case one number is taken from
// the board's own play generator, so each call moves that sequence on.
int rewardCount(GameBoard& board) {
    const int holeID = board.Hole->id();
    if (!DynamicDifficulty::shouldDynamicallyTuneHole(holeID))
        return GameSettings::NumHelperCardsGivenChallengeComplete;
    return DynamicDifficulty::computeDynamicDifficultyCritterCardCount(holeID, board.PlayRand->random());
}

} // namespace

GameBoardEffects::GameBoardEffects(GameBoard* board)
    : _board(board)
    , _flames(make<VaveFlames>(Callback<>{this, &GameBoardEffects::onFlamesOut}))
    , _vignette(make<FlawlessVignette>()) {
    // The order of adding sets the depth: smoke at the bottom, the vignette over it, the flames on
    // top.
    board->UnderCards->addChild(_flames->smoke());
    board->UnderCards->addChild(_vignette);
    board->UnderCards->addChild(_flames->flames());
    _refits = TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, [this] {
                                                                                          _flames->fitWidth();
                                                                                          _vignette->fitWidth();
                                                                                      }});
}

GameBoardEffects::~GameBoardEffects() = default;

// The two endings may start a tint fade, so the frame subscription is dropped only after them, and
// the plain colour is then set directly. Setting _tintColor as well keeps the next comparison in
// setBackgroundTint right.
void GameBoardEffects::stop() {
    endVaveMode();
    endFlawlessMode();
    _flames->extinguish();
    _frames.reset();
    _tintColor = NO_TINT;
    tintBackground(NO_TINT);
}

// Once the vignette has no parent, showFlawlessVignette does nothing.
void GameBoardEffects::cleanup() {
    _flames->smoke()->removeFromParent();
    _flames->flames()->removeFromParent();
    _vignette->removeFromParent();
}

// ---- The modes

void GameBoardEffects::startVaveMode() {
    SoundEffects::play("firemode");
    _flames->startVaveEmitter();
    _flames->spike();
    setBackgroundTint(GameSettings::VaveTint);
    announce(_vavePlacard, PlacardImages::VaveMode, PlacardImages::VaveSubtext);
}

void GameBoardEffects::endVaveMode() {
    setBackgroundTint(NO_TINT);
    withdraw(_vavePlacard);
    // This call has the last word on the tint: it stays at the vave colour for as long as the
    // board still reports vave mode.
    endPelmoMode();
}

void GameBoardEffects::startFlawlessMode() {
    showFlawlessVignette(1);
    SoundEffects::play("flawless");
    _vignette->setStars(true);
    announce(_flawlessPlacard, PlacardImages::Flawless, PlacardImages::FlawlessSubtext);
}

void GameBoardEffects::endFlawlessMode() {
    showFlawlessVignette(0);
    _vignette->setStars(false);
    withdraw(_flawlessPlacard);
    endPelmoMode();
}

// Its banner takes the place of those of the two modes that make it, on screen or waiting.
void GameBoardEffects::startPelmoMode() {
    setBackgroundTint(GameSettings::PelmoTint);
    withdraw(_vavePlacard);
    withdraw(_flawlessPlacard);
    announce(_pelmoPlacard, PlacardImages::PelmoMode, PlacardImages::PelmoSubtext);
    _vignette->setMagenta(true);
    _flames->setPurple(true);
    _flames->spike();
}

// Pelmo mode cannot outlast either of the two modes that make it, so both of their endings come
// here. It may run when pelmo mode never started: the withdrawal skips a placard that was never
// built, and the colours are set back to normal.
void GameBoardEffects::endPelmoMode() {
    setBackgroundTint(_board->vaveMode() ? GameSettings::VaveTint : NO_TINT);
    _vignette->setMagenta(false);
    _flames->setPurple(false);
    withdraw(_pelmoPlacard);
    updateHUDLight();
}

void GameBoardEffects::showFlawlessVignette(double pct) {
    // The room for the clock is kept only if there is a timer and it is not marked as untimed.
    if (_vignette->parent()) _vignette->fadeTo(pct, _board->TimeKeeper && !_board->TimeKeeper->Untimed);
}

// Reads everything from the board, so the board's mode flags have to be up to date before the
// call. Without a HUD there is nothing to light.
void GameBoardEffects::updateHUDLight() {
    const auto& hud = _board->NewHUD;
    if (!hud) return;
    hud->setPelmomode(_board->pelmoMode());
    hud->setFiremode(_board->vaveMode());
    hud->setFlawless(_board->flawlessMode());
    hud->starMeter()->setBonus(_board->vaveMode(), _board->flawlessMode(), _board->pelmoMode());
}

// ---- The background's tint

void GameBoardEffects::onFlamesOut() {
    // Called back by the flames, through the callback given in the constructor.
    setBackgroundTint(NO_TINT);
}

void GameBoardEffects::setBackgroundTint(uint32_t color) {
    // The colour already aimed for must not start its fade over again.
    if (color == _tintColor) return;
    // The old target becomes the colour to fade from, and the assignment to _frames below replaces
    // the listener of an earlier fade.
    _tintColorStart = std::exchange(_tintColor, color);
    _tintPct = 0;
    _frames = TimeMan::frameListen({this, &GameBoardEffects::fadeTint});
}

void GameBoardEffects::fadeTint(const UpdateEvent& frame) {
    // A frame delta of 0.125 adds 0.25, so four such frames finish the fade. The cap makes the
    // last value exactly 1, which the test below relies on; the final colour is still applied
    // after the subscription is dropped.
    _tintPct = std::min(1.0, _tintPct + frame.UpdateIdealDelta / TINT_FADE_TIME);
    if (_tintPct == 1) _frames.reset();
    tintBackground(Util::interpolateColor(_tintColorStart, _tintColor, _tintPct));
}

// ---- Rewards

void GameBoardEffects::startSuperStreak(int streak, bool bonus) {
    if (!GreatShotMeter::isAvailable(*_board.lock())) return;
    make<GameBoardEffectSuperStreakPlacard>(PlacardImages::SuperStreak)->triggerBonus(streak, bonus);
}

void GameBoardEffects::triggerChallengeComplete() {
    const auto board = _board.lock();
    if (!board || board->GameOver) return;
    const auto placard = PlacardImages::buildPlacard(PlacardImages::ChallengeComplete);
    placard->setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0);
    PlacardImages::showFlyUpFade(placard);

    // Under the 52 card rules one setting leaves the player with the placard alone, and another
    // turns on the replace flag of the conversion.
    const bool fullDeck = board->shouldUse52CardDeckRules();
    if (fullDeck && GameSettings::Setting52Card_NoChallengeCompleteBonus) return;
    const bool replace = fullDeck && GameSettings::Setting52Card_ChallengeCompleteAddToDraw;
    // The number of cards is settled now, while the conversion comes 0.3 seconds later. The
    // closure carries the locked board reference with it for that time.
    const auto reward = [board, replace, count = rewardCount(*board)] {
        board->convertRandomCardsToHelper(count, replace, CONVERSION_INTERVAL, {},
                                          {board.get(), &GameBoard::checkBoardClear});
    };
    TimeMan::callAfter(reward, REWARD_DELAY);
}
