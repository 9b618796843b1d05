// The player who is stuck, idle or away: shaken cards, the out-of-cards offers, hints and pauses.
#include "base/Log.h"
#include "base/Text.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/StageHold.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/tutorials/TutorialCardPointer.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/Timer.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// Degrees, and seconds.
constexpr double WOBBLE_ANGLE = 10;
// Each shaken card draws its own duration between these two, so cards shaken together do not swing
// in step.
constexpr double SHORTEST_WOBBLE = 0.2;
constexpr double LONGEST_WOBBLE = 0.4;

} // namespace

// The second discard counts only during a double deal. CurrentDiscard2 may still be set after
// endDoubleDeal(), which does not clear it, so the flag has to be tested too.
bool GameBoard::isPlayable(const Ref<GameCard>& card) const {
    return (CurrentDiscard && card->isPlayableOn(CurrentDiscard)) ||
           (DoubleDeal && CurrentDiscard2 && card->isPlayableOn(CurrentDiscard2));
}

HoleInPlay::CardCounts GameBoard::cardCounts() const {
    // Measures against the first discard alone, even in a double deal, so the playable count can
    // be lower than the number of cards isPlayable() accepts.
    const auto fits = [this](const Ref<GameCard>& card) { return card->isPlayableOn(CurrentDiscard); };
    return {DrawCount, static_cast<int>(ClickableCards.size()),
            static_cast<int>(std::ranges::count_if(ClickableCards, fits))};
}

// Returns how many cards were shaken, which callers use to learn whether a move was left. The
// flawless run is broken only if there was such a move and the caller asked for it.
int GameBoard::shakeAvailableCards(bool includePowerups, bool endFlawlessOnFail) {
    int shaken = 0;
    // Walks a copy, so the loop stays valid even if ClickableCards changes while cards are shaken.
    for (const auto& card : CardList(ClickableCards)) {
        if (!isPlayable(card) || (card->Suit == SUIT_BONUS && !includePowerups)) continue;
        // Reached at most once in a call, because endDoubleDeal() clears the flag. The cards that
        // follow are then tested against the first discard only.
        if (DoubleDeal) endDoubleDeal();
        shakeCard(card);
        ++shaken;
    }
    if (shaken > 0 && endFlawlessOnFail) {
        if (FlawlessMode::isFlawlessOrSuperFlawless()) SoundEffects::play("flawlessoff");
        FlawlessMode::reset(true);
    }
    return shaken;
}

void GameBoard::shakeCard(const Ref<GameCard>& card) {
    const double start = card->rotation();
    // The resting angle is saved only once. A second shake that starts in mid-swing would
    // otherwise take the tilted angle for the resting one and leave the card crooked.
    if (!card->getRotationSaved()) card->setOriginalRotation(start);
    const double swing = Jitter::number(1) < 0.5 ? WOBBLE_ANGLE : -WOBBLE_ANGLE;
    const double time = Jitter::range(SHORTEST_WOBBLE, LONGEST_WOBBLE);
    // The swings shrink and the shares of time add up to one. For a card at 0 with a swing of 10
    // and a time of 0.4, it goes to 10 in 0.24 s, to -5 in 0.1 s and to 2.5 in 0.06 s, then is set
    // back to its saved angle.
    GenericEaser::stepProp(card, "rotation", {start + swing, start - swing / 2, start + swing / 4},
                           {0.6 * time, 0.25 * time, 0.15 * time}, GenericEaser::WAVE,
                           [card] { card->setRotation(card->getOriginalRotation()); });
}

// ---- Out of cards

void GameBoard::onEmptyDraw(bool streakPaysOut) {
    if (!streakPaysOut) {
        // A shaken card means there is still a move, so neither the offer nor the challenge hears
        // of this draw. Bonus cards count as moves here.
        if (shakeAvailableCards(true) > 0) return;
        offerWayOut();
    }
    if (Holechallenge) Holechallenge->cardDrawn(false, {});
    if (!streakPaysOut && Store) Store->showAttention();
}

// Picks one way on for a player without moves: the stroke counts as cleared where the 52-card
// rules allow cards to remain, except on the last stroke; otherwise the upsell comes once, and
// after that the small screen.
void GameBoard::offerWayOut() {
    // The stroke is won, and only waits for a helper card to finish.
    if (CardsOnBoard == 0) return;
    if (shouldUse52CardDeckRules() && GameSettings::Setting52Card_ClearAllCardsNotRequired && !isLastStroke()) {
        cleared();
    } else if (GameSettings::UseHoleFailUpsell && !HoleFailUpsellShown) {
        showHoleFailUpsell();
        HoleFailUpsellShown = true;
    } else {
        showHoleFailMini();
    }
    HoleScreens::port().closeChallengeFail();
}

void GameBoard::showHoleFailUpsell() {
    closeHoleFailMini();
    // The limit itself is included: with a limit of 20, hole 20 gets the upsell and hole 21 the
    // small screen.
    if (PlayerItems::getCurrentHoleID() <= GameSettings::MaxHoleForUpsellExit) {
        HoleScreens::port().showHoleFailUpsell();
    } else {
        showHoleFailMini();
    }
}

void GameBoard::showHoleFailMini() {
    // During the leeway the hole is already ending, and with the upsell open a second offer would
    // lie over the first.
    if (GameOver || InLeewayPeriod || HoleScreens::port().holeFailUpsellShowing()) return;
    HoleScreens::port().showHoleFailScreen();
}

void GameBoard::hideHoleFailMini() {
    HoleScreens::port().closeHoleFailScreen(true);
}

void GameBoard::closeHoleFailMini() {
    HoleScreens::port().closeHoleFailScreen(false);
}

void GameBoard::triggerChallengeFail() {
    HoleScreens& screens = HoleScreens::port();
    if (Hole->isTournament() || ChallengeFailedDialogShown || screens.challengeFailShowing() ||
        screens.holeFailScreenOpen()) {
        return;
    }
    // Set before the screen opens, so later failures on this board return at the check above.
    ChallengeFailedDialogShown = true;
    TopBarMessageQueue::clearQueue();
    // A challenge of type "streak" looks up CHALLENGE_FAIL_STREAK. If there is no such text, the
    // screen is shown with an empty one.
    const std::string key = "CHALLENGE_FAIL_" + Text::asciiUpper(Holechallenge->type);
    screens.showChallengeFail(L.has(key) ? L[key] : "");
    if (Store && !Store->isLocked() && !PremiumItems::isLockedFromHole(PremiumItems::ITEMID_RUDORODA, Hole->id())) {
        Store->showPowerup(PremiumItems::ITEMID_RUDORODA);
    }
}

// ---- Idleness

void GameBoard::resetIdleness() {
    if (!GameOver) IdleTimer->start();
    clearSuggested();
}

void GameBoard::clearSuggested() {
    SuggestedMove.reset();
    TutorialCardPointer::clearPointers();
}

// Takes the first playable card in list order, and answers with the draw button when there is no
// discard or nothing fits. highlightSuggested() relies on that answer to recognise a player
// without moves.
Ref<GameCard> GameBoard::findSuggestedMove() const {
    if (!CurrentDiscard) return DrawButton;
    const auto found = std::ranges::find_if(ClickableCards, [this](const auto& card) { return isPlayable(card); });
    return found == ClickableCards.end() ? DrawButton : *found;
}

void GameBoard::onIdleTimer() {
    if (Running) highlightSuggested();
}

void GameBoard::highlightSuggested() {
    clearSuggested();
    if (TutorialCardPointer::Enabled) {
        SuggestedMove = findSuggestedMove();
        if (!ClickableCards.empty()) TutorialCardPointer::addCardPointer(SuggestedMove);
    }
    // Stuck means that a limited deck is empty and no card fits; with cards left in the pile,
    // drawing is still a move.
    if (isLimitedDeck() && Draw->length() == 0 && findSuggestedMove() == DrawButton) checkStuck();
}

// Goes through the help the player still has before offering a way out: a great shot in the
// inventory, bonus cards already earned, an open or free power-up in the store, and proxies in the
// pile. Each of these ends the check.
void GameBoard::checkStuck() {
    if (GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_NONE) {
        if (PlayerItems::getInventoryItemCount(PremiumItems::ITEMID_GREATSHOT) > 0) return;
        if (GreatShot->numBonusCards() > 0) return GreatShot->cardDrawn();
    }
    if (Store->isStoreItemDialogShowing() || Store->isPowerupActive() || Store->hasFreePowerup() ||
        HoleScreens::port().holeFailUpsellShowing()) {
        return;
    }
    if (Draw->numProxyPowerups() > 0) {
        drawDiscard();
    } else if (PowerupPauser->getPowerupCount() <= 0) {
        offerWayOut();
    }
}

void GameBoard::playNextPlayable() {
    if (!Running) return;
    // Searches from the back of the list, while the hint searches from the front, so with several
    // playable cards the two may choose differently. The choice then goes through cardClicked()
    // like a tap.
    const auto found = std::find_if(ClickableCards.rbegin(), ClickableCards.rend(),
                                    [this](const auto& card) { return card->isPlayableOn(CurrentDiscard); });
    cardClicked(found == ClickableCards.rend() ? DrawButton : *found);
}

// ---- Pauses

void GameBoard::onPause(bool stopMusic) {
    Log::info("GameBoard onPause: " + std::to_string(PauseDepth));
    // Pauses nest, and only the outermost one stops anything: two pauses need two resumes. The
    // depth is raised even after the hole is over, so that the matching onResume() still finds
    // something to take off.
    if (++PauseDepth > 1 || GameOver) return;
    TimeKeeper->pause();
    IdleTimer->stop();
    Running = false;
    FlawlessMode::setPaused(true);
    StageHold::setPaused(true);
    _cardFrame->xRayPause();
    _pausedMusic = stopMusic;
    if (stopMusic) Music::pause();
}

void GameBoard::onResume() {
    Log::info("GameBoard onResume: " + std::to_string(PauseDepth));
    if (PauseDepth == 0) return Log::warning("Tried to unpause when we weren't paused");
    // Only the last level is held back by the menu. A dialog opened above it may still close and
    // bring the depth from 2 to 1.
    if (PauseDepth == 1 && HoleScreens::port().pauseMenuShowing()) {
        return Log::warning("Tried to unpause when pause menu visible");
    }
    if (--PauseDepth > 0) return;
    // Also when the hole was left from the pause menu, or the map would stay silent.
    if (std::exchange(_pausedMusic, false)) Music::unpause();
    // After the end only the music comes back; the timers and modes must not start again on a
    // finished board.
    if (GameOver) return;
    TimeKeeper->unpause();
    IdleTimer->start();
    CardHolder->setVisible(true);
    DrawArea->setVisible(true);
    FlawlessMode::setPaused(false);
    StageHold::setPaused(false);
    _cardFrame->xRayResume();
    // Only into a stroke whose play has begun: the opening card may still be on its way, and play begins as it lands.
    Running = _strokeOpen;
}
