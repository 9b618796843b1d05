// The end of a stroke, the way to the next one, and the score with its leftover bonus.
#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "glimmet/elements/GlimRect.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/effects/TossUp.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/LeftoverBonus.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/hud/PauseHUD.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/tutorials/TutorialCardPointer.h"
#include "platform/Timer.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <numbers>

namespace {

// Seconds.
constexpr int FIRST_STROKE_TIME_BONUS = 10;
constexpr int TIME_BONUS_DROP = 2;
constexpr double BETWEEN_STROKES = 1;
constexpr double DROP_TIME = 0.2;
constexpr double SHORTEST_TOSS = 0.2;
constexpr double LONGEST_TOSS = 0.5;
constexpr double METER_SHAKE_TIME = 0.2;

constexpr double BELOW_SCREEN = AppBase::ScreenHeight + 200;
constexpr double ABOVE_SCREEN = -100;

} // namespace

bool GameBoard::isLastStroke() const {
    return CurrentRound + 1 == Hole->par() && Hole->gameMode().endAfterLastTableau;
}

void GameBoard::cleared() {
    // Several helper cards may each find the table empty; and a hole given up stays given up, though its last card
    // lands after.
    if (GameOver || !_strokeOpen || _quit) return;
    const bool lastStroke = isLastStroke();
    if (lastStroke) {
        PauseHUD::instance()->hide();
    } else {
        PauseHUD::instance()->disable();
    }
    if (PowerupPauser->getPowerupCount() > 0) return PowerupPauser->setCallback({this, &GameBoard::cleared});
    PowerupPauser->removeCallback({this, &GameBoard::cleared});

    closeStroke();
    if (lastStroke) {
        ++CurrentRound;
        if (Holechallenge) Holechallenge->roundComplete(CurrentRound);
        InLeewayPeriod = false;
        TimeKeeper->stop();
        GreatShot->onGameOver({this, [this] { gameOver(); }});
    } else {
        if (const int seconds = FIRST_STROKE_TIME_BONUS - TIME_BONUS_DROP * CurrentRound; seconds > 0) {
            TimeKeeper->addTime(seconds);
        }
        TimeMan::callAfter({this, shouldUse52CardDeckRules() ? &GameBoard::clearAwayDeck : &GameBoard::nextBoard},
                           BETWEEN_STROKES);
    }
    BoardEvents::tableauComplete(*this, lastStroke);
    CollectionScreens::port().startCollectingItems();
}

void GameBoard::closeStroke() {
    BoostScreens::port().closeItemInfo();
    setLastCard({});
    SoundEffects::play("cleared");
    PowerupDarken->setVisible(false);

    _strokeOpen = false;
    Running = false;
    BetweenRounds = true;
    TimeKeeper->setBetweenRounds(true);
    TutorialCardPointer::clearPointers();
    IdleTimer->stop();
    IdleTimer->setDelay(GameSettings::IdleTimeoutMillis);
    if (!isLimitedDeck()) dropDiscards();

    CollectionScreens::port().giveCollectionItemForClearingTableau();
    Minilog->clearTableau();
}

void GameBoard::dropDiscards() {
    NextDiscardIsFree = true;
    for (const auto& card : {VisibleDiscard, VisibleDiscard2}) {
        if (card) GenericEaser::translateTo(card, card->x(), BELOW_SCREEN, DROP_TIME, GenericEaser::ACCEL, {}, true);
    }
    forgetDiscards();
}

// Under the 52-card rules every stroke has a deck of its own.
void GameBoard::clearAwayDeck() {
    if (GameOver) return;
    tossCards();
    const Callback<> next(this, [this] {
        hidePlayedCards(true);
        NextDiscardIsFree = true;
        PlayedPile.clear();
        nextBoard();
    });
    if (GameSettings::Setting52Card_CarryOverDrawPile) {
        TimeMan::callAfter(next, BETWEEN_STROKES);
    } else {
        triggerPointsRollup(next);
    }
}

void GameBoard::tossCards() {
    for (const auto& card : tableauCards()) {
        if (!card->IsDiscard) TossUp::tossUp(card, Jitter::range(SHORTEST_TOSS, LONGEST_TOSS), ABOVE_SCREEN);
    }
}

void GameBoard::hidePlayedCards(bool animate) {
    VisibleDiscard.reset();
    VisibleDiscard2.reset();
    for (const auto& card : PlayedPile) {
        if (!card->visible()) continue;
        const Callback<> hide = [card, y = card->y()] {
            card->setVisible(false);
            card->setY(y);
        };
        if (animate) {
            GenericEaser::translateTo(card, card->x(), card->y() + SLIDE_DISTANCE, DROP_TIME, GenericEaser::ACCEL,
                                      hide);
        } else {
            hide();
        }
    }
}

void GameBoard::nextBoard() {
    if (GameOver || (InLeewayPeriod && _quit)) return;
    if (NewHUD->starMeter()->getAnimating()) return TimeMan::callAfter({this, &GameBoard::nextBoard}, STAR_WAIT);
    CurrentLayout = HoleLayouts::getNextLayout();
    ++CurrentRound;
    if (Holechallenge) Holechallenge->roundComplete(CurrentRound);
    if (!isLimitedDeck()) {
        Rand = std::make_shared<SeededRand>(MasterRand->rand());
        Draw = std::make_unique<DrawDeck>(Rand);
    }
    Store->updateStoreOrder();
    gameBeginSequence();
}

// ---- The score

bool GameBoard::MetChallenge() const {
    return !Holechallenge || Holechallenge->isMet();
}

int GameBoard::ScoreBase() const {
    return Score->getScore();
}

int GameBoard::ScoreBonus() const {
    if (!Hole || CurrentRound < Hole->par()) return 0;
    if (!TimeKeeper->Untimed) return std::max(TimeKeeper->getSecondsRemaining(), 0) * LeftoverBonus::POINTS_PER_SECOND;
    const int pileSize = Hole->drawPileCount();
    if (pileSize <= 0 || pileSize > GameSettings::MaxDrawCardsLeft + PerkBuffBonusDrawCards) return 0;
    const double factor = PerkBuffManager::getPerkBuffFactor(perkSnapshot(), msg::PerkBuff::POINTS_LEFTOVER_DRAW);
    return LeftoverBonus::forCards(Draw->length(), factor, shouldUse52CardDeckRules());
}

int GameBoard::TotalScore() const {
    return ScoreBase() + ScoreBonus();
}

int GameBoard::NumStarsEarned() const {
    if (!Hole->hasStars()) return MetChallenge() ? 1 : 0;
    const int total = TotalScore();
    return static_cast<int>(
        std::ranges::count_if(Hole->starCriteria(), [total](int needed) { return total >= needed; }));
}

int GameBoard::NumBonusStars() const {
    return _tournamentResult ? _tournamentResult->bonus : 0;
}

bool GameBoard::holeSucceeded() const {
    return Hole && CurrentRound >= Hole->par() && MetChallenge() && NumStarsEarned() > 0;
}

void GameBoard::triggerPointsRollup(const Callback<>& onComplete) {
    const int share = Draw->length() > 0 ? ScoreBonus() / Draw->length() : 0;
    const Callback<> onCard(this, [this, share, counted = std::make_shared<int>(0)] {
        Score->addPoints(shouldUse52CardDeckRules() ? toInt(LeftoverBonus::risingCardPoints(++*counted)) : share);
        Shake::shake(NewHUD->starMeter(), Jitter::number(std::numbers::pi), 1, METER_SHAKE_TIME);
    });
    const Callback<> onDone = [onComplete] {
        onComplete();
        CollectionScreens::port().startCollectingItems();
    };
    HoleScreens::port().startScoreRollup(CardsOnBoard == 0, onDone, onCard);
}
