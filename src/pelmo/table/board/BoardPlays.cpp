// What a tap does, and how a card is played and scored.
#include "base/Log.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/effects/FloatingScore.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/model/boosts/ScoringPerks.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/rules/MagicDeal.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/Scoring.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/helpers/BonusCard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/modes/FlawlessCardBurst.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/powerups/CardsGoneWild.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "pelmo/table/tutorials/TutorialCardPointer.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// Stage units. y grows downwards, so a text is raised by subtracting.
constexpr double TEXT_ABOVE_CARD = 70;
// Seconds.
constexpr double FIRST_TEXT_DELAY = 0.2;
constexpr double TEXT_INTERVAL = 0.4;
constexpr double PRAISE_LIFT = 50;
// The praise picks its index below this count, so a CONGRAT_TEXT_ string has to exist for each
// index it can draw.
constexpr int NUM_CONGRATULATIONS = 14;

} // namespace

// The branches go from the most special to the plainest, and the first that fits takes the tap.
// True means that the tap was used; a refused tap or a wrong card gives false.
bool GameBoard::cardClicked(Ref<GameCard> card) {
    if (!takesTap(*card)) return false;
    if (!HasSentGameStart && !HasStartedPlaying) {
        sendStartGameMessage();
        ChartboostInterface::cacheInterstitialForLevel(Hole->id());
    }
    TutorialCardPointer::clearPointers();
    // Set before the outcome is known, so even a wrong tap uses up the frame and takesTap refuses
    // a second one in it.
    LastMoveFrameNumber = CurrentFrameNumber;

    if (card == DrawButton) {
        onDrawTapped();
    } else if (CardsGoneWild::isActive()) {
        // While this mode is on, the card is played without being compared with a discard.
        playCard(card, false);
    } else if (Store->isPowerupActive() && Store->setPowerupHit(card)) {
        // The powerup took the tap in place of a play, so no last card remains. If setPowerupHit
        // declines, the tap goes on to the ordinary matching below.
        setLastCard({});
    } else if (AllPlayable || card->isPlayableOn(CurrentDiscard)) {
        playCard(card, false);
    } else if (DoubleDeal && card->isPlayableOn(CurrentDiscard2)) {
        // The second discard is tried only when the first does not match, so a card that fits both
        // goes to the first.
        playCard(card, true);
    } else {
        // With nothing to match, the player has done nothing wrong.
        if (CurrentDiscard) onWrongTap(card);
        return false;
    }
    return true;
}

bool GameBoard::takesTap(const GameCard& card) const {
    if (!Running || FlawlessMode::getSuperFlawlessAnimating() || card.isLocked()) return false;
    if (LastMoveFrameNumber == CurrentFrameNumber) {
        Log::error("Multimove!");
        return false;
    }
    // During the leeway period only cards with a time value can be tapped.
    return !InLeewayPeriod || card.timeValue() != 0;
}

void GameBoard::onDrawTapped() {
    // A draw that fails leaves the last card as it was. One that succeeds records the draw button
    // itself as the last card.
    if (drawDiscard()) setLastCard(DrawButton);
    // Crabgrass counts either draws or plays, by this one switch. playCard tests the opposite, so
    // a single move never ticks it twice.
    if (!Hazard::CRABGRASS_USE_MATCH) tickCrabgrass();
}

void GameBoard::onWrongTap(const Ref<GameCard>& card) {
    card->shake();
    Minilog->mistake();
    SoundEffects::play("invalid");
    FlawlessMode::reset(true);
    if (DoubleDeal) endDoubleDeal();
    if (Holechallenge) Holechallenge->mistake();
}

// Modes are advanced before the card is scored, so its points already reflect what this play
// changed in them. The steps at the end, such as the shot meter, are reached only by a card that
// really left the table.
void GameBoard::playCard(Ref<GameCard> card, bool leftDiscard) {
    _magicDeal->cardPlayed();
    resetIdleness();
    // Emptied first; only a plain card played outside CardsGoneWild is recorded again, in
    // playRankedCard. After a bonus card, a hazard or a wild play the last card stays empty.
    setLastCard({});

    Longdrive->cardPlayed();
    FlawlessMode::doFlawlessActions();
    if (FlawlessMode::isFlawless()) make<FlawlessCardBurst>(card);
    // Has to come before DrawCount is cleared, as the event is given the board and could otherwise
    // see only zero.
    BoardEvents::cardsDrawn(*this);
    DrawCount = 0;

    if (card->Suit == SUIT_BONUS) {
        playBonusCard(card);
    } else if (!playRankedCard(card, leftDiscard)) {
        if (Holechallenge) Holechallenge->hazardPlayed(card);
        return;
    }
    if (Holechallenge) Holechallenge->cardPlayed(card);
    GreatShot->cardPlayed(card);
    if (Hazard::CRABGRASS_USE_MATCH) tickCrabgrass();
}

// False for a rough card, which only loses its rough.
bool GameBoard::playRankedCard(const Ref<GameCard>& card, bool leftDiscard) {
    if (card->hasHazard()) {
        // With the mega powerup running, the hazard is played as if a skyball had hit it;
        // otherwise the powerup is null.
        const auto powerup = MegaPowerup::isCurrentlyActive() ? make<GameCard>(BONUS_SKYBALL, SUIT_BONUS) : nullptr;
        if (!Hazard::playHazard(card, powerup)) return false;
    }
    removeCard(card);
    if (CardsGoneWild::isActive()) {
        applyCardHit(card);
        CardsGoneWild::sendCardToPinata(card);
    } else if (card->hasHazard()) {
        // The card can still carry its hazard after playHazard lets it go, and then it takes the
        // hazard's own way to the discard.
        sendToDiscardHazard(card, leftDiscard);
    } else {
        // Recorded before sendToDiscard, so the clone shows the card as it was before its flight.
        setLastCard(card);
        sendToDiscard(card, leftDiscard);
    }
    return true;
}

void GameBoard::tickCrabgrass() {
    // A card whose timer runs out leaves the list.
    const CardList cards(CrabgrassCards.rbegin(), CrabgrassCards.rend());
    for (const auto& card : cards) Hazard::decrementCrabgrassCounter(card);
}

// Plays a card for a helper rather than for a tap. Unlike playCard, it scores the card before the
// flawless and long drive steps, so those count from the next card on.
void GameBoard::helperPlayCard(Ref<GameCard> card) {
    removeCard(card);
    applyCardHit(card);
    FlawlessMode::doFlawlessActions();
    Longdrive->bonusCardPlayed();
    // Other challenges do not count a helper's card as played, though applyCardHit still reports
    // the hit to them.
    if (Holechallenge && (Holechallenge->type == "enterFlawless" || Holechallenge->type == "enterPelmo")) {
        Holechallenge->cardPlayed(card);
    }
    GreatShot->cardPlayed(card);
}

void GameBoard::playBonusCard(Ref<GameCard> card) {
    Minilog->playBonusCard(card->Value);
    removeCard(card);
    BonusCard::playBonusCard(card);
}

ActiveModes GameBoard::activeModes() const {
    return {Longdrive->isVaveModeActive(), FlawlessMode::isFlawless(), FlawlessMode::isSuperFlawless()};
}

Scoring::Situation GameBoard::scoringSituation() const {
    return {activeModes(), Longdrive->getCurrentDrive(), CardsOnBoard, PerkBuffManager::scoringPerks(perkSnapshot())};
}

// The situation is read once, before addDrive, so all three amounts rest on the same drive count.
// With a drive of 4 before the card, it scores at 4 and the drive grows afterwards.
int GameBoard::applyCardHit(Ref<GameCard> card) {
    playRandomCardHit();
    const Scoring::Situation table = scoringSituation();
    const int shotPoints = Scoring::getShotPoints(table);
    const int stackPoints = Scoring::getClearStackPoints(table, !card->Covering.empty());
    const int points = Score->addPoints(Scoring::getClearTableauPoints(table) + stackPoints + shotPoints);
    showPoints(*card, shotPoints, stackPoints);

    Longdrive->addDrive();
    // Asked anew after addDrive instead of taken from the earlier situation, so a card that sets
    // off the mode already shakes the stage.
    if (Longdrive->isVaveModeActive()) Shake::shake(HUDStage, Jitter::number(std::numbers::pi));
    if (Holechallenge) Holechallenge->cardHit(card);
    return points;
}

// Takes only the shot and stack points: the tableau points enter the score without a text here. A
// cleared stack shows praise, shot points and stack points at about 0.2, 0.6 and 1.0 seconds; any
// other card shows its shot points alone.
void GameBoard::showPoints(const GameCard& card, int shotPoints, int stackPoints) {
    // Each with how far above the card's others it rises.
    std::vector<std::pair<Ref<FloatingScore>, double>> texts;
    // The praise rises above the points that follow it from the same card.
    if (stackPoints != 0) {
        texts.emplace_back(make<FloatingScore>(FloatingScore::FLOATING_SCORE_CELEBRATION,
                                               L["CONGRAT_TEXT_" + std::to_string(Jitter::below(NUM_CONGRATULATIONS))]),
                           PRAISE_LIFT);
    }
    texts.emplace_back(make<FloatingScore>(FloatingScore::FLOATING_SCORE_CLEAR_CARD, shotPoints), 0);
    if (stackPoints != 0)
        texts.emplace_back(make<FloatingScore>(FloatingScore::FLOATING_SCORE_CLEAR_STACK, stackPoints), 0);

    const Point at{card.x(), card.y() - TEXT_ABOVE_CARD};
    // From a card beneath the objective's panel they rise below it, together, clear of its words. The panel is measured
    // as the first of them shows: a play that meets the objective lets its description down after its points are
    // made, and they keep below where it comes to rest.
    TimeMan::callAfter(
        {this,
         [this, texts, at] {
             const Rect objective = NewHUD ? NewHUD->objectiveBox(CardStage) : Rect{};
             // The largest drop that any text needs is applied to all, which keeps their spacing.
             // For a card at y 400 the points start at 330 and the praise at 280; a drop of 60
             // makes that 390 and 340.
             double drop = 0;
             for (const auto& [text, lift] : texts)
                 drop = std::max(drop, text->dropBelow(objective, at.x, at.y - lift));
             double delay = 0;
             for (const auto& [text, lift] : texts) {
                 const Point from{at.x, at.y + drop - lift};
                 TimeMan::callAfter({this, [this, text, from] { text->start(CardStage, from.x, from.y); }}, delay);
                 delay += TEXT_INTERVAL;
             }
         }},
        FIRST_TEXT_DELAY);
}

void GameBoard::sendToDiscard(Ref<GameCard> card, bool leftDiscard, bool applyHit) {
    if (applyHit) applyCardHit(card);
    const int index = discardPlayed(card, leftDiscard);
    SpinArc::spinArcToDiscard(card, this, index, discardX(leftDiscard), DECK_Y, leftDiscard,
                              SpinArc::igniteInVaveMode(card, this));
}

void GameBoard::sendToDiscardHazard(Ref<GameCard> card, bool leftDiscard) {
    applyCardHit(card);
    const int index = discardPlayed(card, leftDiscard);
    Hazard::sendToDiscard(card, this, index, discardX(leftDiscard), DECK_Y, leftDiscard);
}

// A sand wedge never becomes the discard to match. NO_PILE tells the flight that the card has no
// place in the pile.
int GameBoard::discardPlayed(const Ref<GameCard>& card, bool leftDiscard) {
    return card->HazardType == HazardKind::SandWedge ? SpinArc::NO_PILE : setDiscard(card, leftDiscard);
}

void GameBoard::setLastCard(const Ref<GameCard>& card) {
    LastCard = card;
    // A copy, so later changes to the card on its way do not alter what is remembered. The unlocks
    // begin empty for a hazard card and are absent for any other.
    LastCardClone = GameCard::cloneCard(card);
    LastCardHazardUnlocks.reset();
    if (card && card->hasHazard()) LastCardHazardUnlocks.emplace();
}

void GameBoard::playRandomCardHit() {
    SoundEffects::playRandomCardHit();
}
