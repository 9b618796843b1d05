// The end of a hole on the screen: the leeway, clearing the table and the final teardown.
#include "glimmet/elements/GlimRect.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/BlowAway.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HoleProgress_v2.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/hud/PauseHUD.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/Timer.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Seconds.
constexpr double SLIDE_OUT_TIME = 1;
// The way back is ten times quicker than the way out, so a player given more time can go on almost
// at once.
constexpr double SLIDE_BACK_TIME = 0.1;
constexpr double BLOW_AWAY_TIME = 1;

constexpr double END_DARKNESS = 0.4;

} // namespace

// Ends play in two steps: this call stops input aids and dialogs and opens the leeway, and
// endLeeway() finishes the hole once TimeOverLeeway has passed. In between, addTime() can still
// bring the hole back through keepGoing(). A call during the leeway or after the end does nothing,
// so several causes may report the end of the same hole.
void GameBoard::gameOver(bool quit) {
    if (GameOver || InLeewayPeriod) return;
    if (NewHUD->starMeter()->getAnimating()) {
        // While the star meter still moves, nothing is ended yet: the same call is made again
        // after STAR_WAIT, with the same quit, until the meter rests.
        return TimeMan::callAfter({this, [this, quit] { gameOver(quit); }}, STAR_WAIT);
    }
    clearSuggested();
    if (!quit) sendStreakMessage(MiniLog::HOLE_STATUS_COMPLETE);
    MegaPowerup::stop();
    Store->closeStore();

    InLeewayPeriod = true;
    // Kept for two later readers: endLeeway() takes no argument and passes it on, and addTime()
    // must not revive a hole the player has quit.
    _quit = quit;
    TimeMan::callAfter({this, &GameBoard::endLeeway}, TimeOverLeeway);
    // The piles stay only on an untimed hole with a limited deck that still has cards. With 5
    // cards left there they remain in view; with none left, or on a timed hole, they slide out.
    const bool rollupNeedsPile = TimeKeeper->Untimed && isLimitedDeck() && Draw->length() > 0;
    if (!rollupNeedsPile) slidePilesOut();
    darken(END_DARKNESS);

    if (Holechallenge) Holechallenge->stop();
    IdleTimer->stop();
    hideHoleFailMini();
    DialogBase::closeAll();
    ConvertCard::stopAll();
}

void GameBoard::slidePilesOut() {
    // The target is reckoned from the resting height and not from the present one, and the easer
    // is kept so that keepGoing() can stop the slide halfway. The frame is hidden only when its
    // slide has run to the end.
    CardEaser1 = GenericEaser::translateTo(_cardFrame, _cardFrame->x(), _cardFrameY + SLIDE_DISTANCE, SLIDE_OUT_TIME,
                                           GenericEaser::ACCEL, {this, [this] { _cardFrame->setVisible(false); }});
    CardEaser2 = GenericEaser::translateTo(DrawArea, DrawArea->x(), _drawPileY + SLIDE_DISTANCE, SLIDE_OUT_TIME,
                                           GenericEaser::ACCEL);
}

void GameBoard::endLeeway() {
    // The hole may have been ended by another way during the leeway, since gameOverCleanup() sets
    // GameOver without cancelling this call. The check keeps the end from running twice.
    if (!GameOver) gameReallyOver(_quit);
}

void GameBoard::addTime(int seconds) {
    TimeKeeper->addTime(seconds);
    // The seconds are credited in any case, but they revive the hole only within the leeway, when
    // they are more than zero and the player did not quit.
    if (InLeewayPeriod && seconds > 0 && !_quit) keepGoing();
}

// Undoes what gameOver() started and puts the board back into play. It relies on GameOver still
// being false, which holds for the whole leeway.
void GameBoard::keepGoing() {
    // Both slides must stop before the way back begins, or two easers would pull the same element
    // in opposite directions. Either easer may be empty, because gameOver() leaves the piles alone
    // on some holes.
    if (CardEaser1) CardEaser1->terminate();
    if (CardEaser2) CardEaser2->terminate();
    EndGameDarken->setVisible(false);
    InLeewayPeriod = false;
    // The object and method are the same as those given to callAfter() in gameOver(). If this call
    // stayed pending, it would end the revived hole, as GameOver is false again by then only in
    // name of play going on.
    TimeMan::cancelCall({this, &GameBoard::endLeeway});
    if (!Music::isGameLoopPlaying()) Music::playGameLoop();
    Store->show();

    // The slide out may have finished already and hidden the frame.
    _cardFrame->setVisible(true);
    GenericEaser::translateTo(_cardFrame, _cardFrame->x(), _cardFrameY, SLIDE_BACK_TIME, GenericEaser::ACCELDEACCEL);
    GenericEaser::translateTo(DrawArea, DrawArea->x(), _drawPileY, SLIDE_BACK_TIME, GenericEaser::ACCELDEACCEL);
}

void GameBoard::sendStreakMessage(const std::string& endStatus) {
    Minilog->EndHoleStatus = endStatus;
}

// Ends play while the board itself stays on the stage; cleanup() takes it down later. The flags
// come first, so whatever the steps below set off already finds GameOver true, and gameOver() and
// endLeeway() return at once.
void GameBoard::gameOverCleanup() {
    InLeewayPeriod = false;
    Running = false;
    GameOver = true;
    GameFinishing = true;

    resetDrive();
    Longdrive->endVaveMode();
    GreatShot->stop(true);
    TopBarMessageQueue::clearQueue();
    clearSuggested();
    IdleTimer->stop();
    blowAwayCards();

    FlawlessMode::cleanup();
    MegaPowerup::stop();
    PauseHUD::instance()->hide();
    if (Holechallenge && Holechallenge->ui()) Holechallenge->ui()->hideShade();
    Background::moveForegroundToBack();
    HoleProgress_v2::hide(false);
}

void GameBoard::blowAwayCards() {
    SoundEffects::play("blowAwayCards");
    for (const auto& card : tableauCards()) {
        // Discards are skipped here because the loop below sends them off from their own members.
        if (!card->IsDiscard) BlowAway::blowAway(card, BLOW_AWAY_TIME);
    }
    // Both members are emptied before the cards fly, so later code that tests them, such as the
    // double deal's steps, no longer touches a departing card. The second one is empty outside a
    // double deal.
    for (const auto& card : {std::exchange(VisibleDiscard, {}), std::exchange(VisibleDiscard2, {})}) {
        if (card) BlowAway::blowAway(card, BLOW_AWAY_TIME);
    }
}

// Takes the board down for good. The order matters: results are read while the hole is still
// there, then listeners and meters stop, then the scheduler is emptied, and only after that are
// the cards and lists let go.
void GameBoard::cleanup() {
    // Dropping the timed calls may drop the last owner.
    const Ref<GameBoard> self = this;
    HoleScreens::port().removeScoreRollup();
    hideHoleFailMini();
    // A failed hole is recorded with 0 stars whatever the meter shows; a hole won with 2 stars is
    // recorded with 2.
    DynamicDifficulty::updateDynamicDifficultyHoleData(Hole->id(), holeSucceeded() ? NumStarsEarned() : 0);
    GophersWildParticles->stop();
    GophersWildParticles->removeFromParent();
    stopListening();

    if (Store) Store->cleanup();
    Store.reset();
    TopBar::port().releaseHUDState(_hudState);
    CardStage->setVisible(false);
    // Set again here, so that they hold even if gameOverCleanup() has not run for this hole.
    InLeewayPeriod = false;
    Running = false;
    GameOver = true;

    stopMeters();
    // The stroke banner and the placards move and end by the scheduler, which is cleared next. The banner would stay on
    // the screen for good, and the top bar's queue would keep the placards of a board that has gone.
    HoleProgress_v2::hide(false);
    TopBarMessageQueue::clearQueue();
    _frames.reset();
    // This also drops the board's own waiting calls, such as endLeeway() and the repeated
    // gameOver(), which must not reach a board that is gone.
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
    Leaving = false;

    _cardFrame->cleanup();
    Buffs::reset();
    SpinArc::reset();
    Shake::reset();
    CardHolder->removeChildren();
    ClickableCards.clear();
    CrabgrassCards.clear();
    PlayedPile.clear();

    Background::moveForegroundToBack();
    HoleScreens::port().closeChallengeFail();
    Textures::Megas->dispose();
    PauseHUD::instance()->hide();

    CurrentActivePerksBuffs.reset();
    PerkBuffManager::cleanup();
    GameFinishing = false;
    if (const auto intro = IntroAnimation::instance()) {
        // The result's backdrop, taken over the title's scene, shows the course's that lies behind it from now on.
        BlurOverlays::markLeaving(intro);
        intro->Close();
        BlurOverlays::onSceneReplaced();
    }
    // A hole left from its pause menu before it began is not resumed; the music must not stay paused with it.
    if (std::exchange(_pausedMusic, false)) Music::unpause();
}

void GameBoard::stopListening() {
    _drawTaps.reset();
    _perkBuffs.reset();
    _challengeMet.reset();
}

// Runs before cleanup() empties the scheduler, so the modes and effects are stopped by their own
// methods first.
void GameBoard::stopMeters() {
    GreatShot->cleanup();
    TimeKeeper->stop();
    FlawlessMode::cleanup();
    StageEffects->removeChildren();
    ClearedCards->removeChildren();
    HelperEffects->removeChildren();
    IdleTimer->stop();
    MegaPowerup::cleanup();
    Longdrive->stop();
    GameEffects->stop();
    GameEffects->cleanup();
}
