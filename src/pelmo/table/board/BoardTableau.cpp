// The cards on the table: landing, being uncovered, leaving and coming back, and the spread of crabgrass.
#include "base/SeededRand.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/Platform.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/FlipOver.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds.
constexpr double BURST_TIME = 0.3;
constexpr double EXPLOSION_INTERVAL = 0.05;

bool isHelper(const Ref<GameCard>& card) {
    return card->Suit == SUIT_BONUS;
}

bool isOpen(const GameCard& card) {
    return card.CoverCount == 0 && !card.isLocked();
}

// Whether the crabgrass took hold.
bool tryToInfect(SeededRand& generator, const Ref<GameCard>& card) {
    const double roll = generator.random();
    if (roll > Hazard::CRABGRASS_INFECT_ROUGH_CHANCE || card->hasHazard() || !card->hasPlayingSuit()) return false;
    if (roll <= Hazard::CRABGRASS_INFECT_CLONE_CHANCE && isOpen(*card) && !card->Facedown) {
        Hazard::convertCardToCrabgrass(card);
    } else {
        card->HazardType = HazardKind::Rough;
    }
    card->setCardImage();
    return true;
}

} // namespace

CardList GameBoard::tableauCards() const {
    return GameCard::cardsIn(*CardHolder);
}

void GameBoard::forgetTableau() {
    ClickableCards.clear();
    CrabgrassCards.clear();
    CardsOnBoard = 0;
}

void GameBoard::addCard(Ref<GameCard> card) {
    if (!card) return;
    ++CardsOnBoard;
    CardHolder->addChild(card);
    card->MyBoard = this;
    if (isOpen(*card)) setCardClickable(card);

    const Point place = tableauPlace(card->position());
    // A refit meanwhile moves its place; it lands there.
    const Callback<> onLanded(this, [this, card] {
        if (const auto fitted = fittedPlaceOf(*card); fitted && !card->IsPlayed && card->parent() == CardHolder.get())
            card->setPosition(tableauPlace(*fitted));
    });
    const auto flight = GenericEaser::translate(card, drawPileX(), DECK_Y, place.x, place.y, DEAL_FLIGHT_TIME,
                                                GenericEaser::DEACCEL, onLanded);
    flight->addRotation(0, card->rotation());
    if (DECK_SCALE != 1) flight->addProp("scaleX", DECK_SCALE, 1)->addProp("scaleY", DECK_SCALE, 1);
}

Point GameBoard::layoutOnScreen(Point laid) {
    const double scale = Platform::current().layoutScale();
    return {laid.x * scale + LayoutOffsetX, laid.y * scale + LayoutOffsetY};
}

Point GameBoard::tableauPlace(Point laid) {
    return toTableLayers(layoutOnScreen(laid));
}

void GameBoard::setCardClickable(Ref<GameCard> card, bool clickable) {
    card->setClickable(clickable);
    std::erase(ClickableCards, card);
    if (clickable) ClickableCards.push_back(card);
}

void GameBoard::removeCard(Ref<GameCard> card) {
    ConvertCard::stopConvert(card);
    if (card->IsPlayed) return;
    card->IsPlayed = true;
    setCardClickable(card, false);
    removeCrabgrassCard(card);
    --CardsOnBoard;
    CardHolder->removeChild(card);

    for (const auto& covered : card->Covering) {
        --covered->CoverCount;
        // A helper card may have cleared it from under this one.
        if (isOpen(*covered) && !covered->IsPlayed) setCardClickable(covered);
    }
    Minilog->removeCard({card->Suit, card->HazardType, card->IsSandTrap}, activeModes());
    checkBoardClear();
}

void GameBoard::checkBoardClear() {
    if (CardsOnBoard == 0) {
        TimeMan::callAfterNextFrame({this, &GameBoard::cleared});
        FlawlessMode::setActive(false, false);
        return;
    }
    if (!ClickableCards.empty() && std::ranges::all_of(tableauCards(), isHelper)) explodeLastHelperCard();
    if (TimeKeeper->getSecondsRemaining() > 0) FlawlessMode::setActive(true);
}

// Its removal checks the board again, so they go off one after another.
void GameBoard::explodeLastHelperCard() {
    const Ref<GameCard> card = ClickableCards.front();
    applyCardHit(card);
    burstAt(StageEffects, card->position(), Particles::BombConfig, BURST_TIME);
    SoundEffects::play("explosion");
    TimeMan::callAfter({this, [this, card] { removeCard(card); }}, EXPLOSION_INTERVAL);
}

void GameBoard::replaceCard(Ref<GameCard> card) {
    card->IsPlayed = false;
    card->setCardImage();
    if (card->HazardType == HazardKind::Crabgrass) addCrabgrassCard(card);
    if (!card->isJoker()) {
        ClickableCards.push_back(card);
        ++CardsOnBoard;
    }
    CardHolder->addChild(card);

    for (const auto& covered : card->Covering) {
        ++covered->CoverCount;
        if (covered->IsPlayed) continue;
        setCardClickable(covered, false);
        if (covered->StartedFacedown && !covered->Facedown) FlipOver::flipCard(covered);
    }
}

void GameBoard::addCrabgrassCard(Ref<GameCard> card) {
    if (std::ranges::find(CrabgrassCards, card) == CrabgrassCards.end()) CrabgrassCards.push_back(card);
}

void GameBoard::removeCrabgrassCard(Ref<GameCard> card) {
    std::erase(CrabgrassCards, card);
}

void GameBoard::explodeCrabgrassCard(Ref<GameCard> card) {
    if (!card) return;
    CardList candidates = tableauCards();
    std::erase_if(candidates, [&](const Ref<GameCard>& other) {
        return other == card || std::hypot(other->x() - card->x(), other->y() - card->y()) >= Hazard::CRABGRASS_RADIUS;
    });

    size_t budget = Hazard::CRABGRASS_MAX_INFECT_CARDS;
    bool justInfected = false;
    for (size_t index = 0; index < candidates.size() && budget > 0; ++index) {
        // It skips a card after each one that it takes, while there are enough to choose from.
        if (justInfected && candidates.size() - index > budget) {
            justInfected = false;
        } else if (tryToInfect(*PlayRand, candidates[index])) {
            justInfected = true;
            --budget;
            burstAt(StageEffects, candidates[index]->position(), Particles::SandConfig, BURST_TIME);
        }
    }
}

Ref<GameCard> GameBoard::getRandomUncoveredCard() const {
    const auto isPlain = [](const Ref<GameCard>& card) { return !card->hasHazard() && card->Suit < SUIT_BONUS; };
    const int last = static_cast<int>(ClickableCards.size()) - 1;
    for (int attempt = 0; attempt < last; ++attempt) {
        if (const auto& card = ClickableCards[PlayRand->randUint(static_cast<uint32_t>(last))]; isPlain(card))
            return card;
    }
    const auto found = std::ranges::find_if(ClickableCards, isPlain);
    return found == ClickableCards.end() ? nullptr : *found;
}

int GameBoard::getNumberRemainingCardsInHole() const {
    const std::vector<int> counts = HoleLayouts::getCourseCardCounts();
    int remaining = CardsOnBoard;
    for (size_t stroke = CurrentRound + 1; stroke < counts.size(); ++stroke) remaining += counts[stroke];
    return remaining;
}
