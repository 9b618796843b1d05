// Counting a run, and which cards belong to each sort of run.
#include "pelmo/table/objectives/StreakChallenge.h"

#include "pelmo/model/courses/ChallengeTypes.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/objectives/ChallengeUIAsc.h"
#include "pelmo/table/objectives/MeterVariants.h"

#include <algorithm>

namespace {

constexpr int DEFAULT_TARGET = 5;
constexpr int JACK = 11;

using Qualifier = StreakChallenge::Qualifier;

template <int... Suits>
bool ofSuit(const GameCard& card, const GameCard* = nullptr) {
    return ((card.Suit == Suits) || ...);
}

bool isFace(const GameCard& card, const GameCard*) {
    return card.Value >= JACK;
}

template <Qualifier Test>
bool isNot(const GameCard& card, const GameCard* previous) {
    return !Test(card, previous);
}

constexpr Qualifier isRed = ofSuit<SUIT_DIAMONDS, SUIT_HEARTS>;
constexpr Qualifier isBlack = ofSuit<SUIT_CLUBS, SUIT_SPADES>;

bool alternates(const GameCard& card, const GameCard* previous) {
    return previous && (previous->isJoker() || isBlack(card, nullptr) == isRed(*previous, nullptr));
}

int rankAfter(int rank) {
    return rank % NUM_RANKS + 1;
}

bool ascends(const GameCard& card, const GameCard* previous) {
    return previous && (previous->isJoker() || card.Value == rankAfter(previous->Value));
}

bool descends(const GameCard& card, const GameCard* previous) {
    return previous && (previous->isJoker() || previous->Value == rankAfter(card.Value));
}

struct Run {
    std::string_view type;
    Qualifier qualifier;
};

constexpr Run RUNS[] = {
    {ChallengeTypes::RED, isRed},
    {ChallengeTypes::BLACK, isBlack},
    {ChallengeTypes::ALTERNATE, alternates},
    {ChallengeTypes::DIAMONDS, ofSuit<SUIT_DIAMONDS>},
    {ChallengeTypes::HEARTS, ofSuit<SUIT_HEARTS>},
    {ChallengeTypes::CLUBS, ofSuit<SUIT_CLUBS>},
    {ChallengeTypes::SPADES, ofSuit<SUIT_SPADES>},
    {ChallengeTypes::FACE, isFace},
    {ChallengeTypes::NO_DIAMONDS, isNot<ofSuit<SUIT_DIAMONDS>>},
    {ChallengeTypes::NO_HEARTS, isNot<ofSuit<SUIT_HEARTS>>},
    {ChallengeTypes::NO_CLUBS, isNot<ofSuit<SUIT_CLUBS>>},
    {ChallengeTypes::NO_SPADES, isNot<ofSuit<SUIT_SPADES>>},
    {ChallengeTypes::NO_FACE, isNot<isFace>},
    {ChallengeTypes::ASCENDING, ascends},
    {ChallengeTypes::DESCENDING, descends},
    {ChallengeTypes::NO_RED, isNot<isRed>},
    {ChallengeTypes::NO_BLACK, isNot<isBlack>},
};

} // namespace

StreakChallenge::StreakChallenge(int target, Qualifier qualifier)
    : _target(target > 0 ? target : DEFAULT_TARGET)
    , _qualifier(qualifier) {}

void StreakChallenge::buildUI(const std::string& description) {
    if (type == ChallengeTypes::ASCENDING || type == ChallengeTypes::DESCENDING) {
        _display = make<ChallengeUIAsc>(*this, description);
    } else if (type == ChallengeTypes::ALTERNATE) {
        _display = make<ChallengeUIAlt>(*this, description);
    } else {
        HoleChallenge::buildUI(description);
    }
    showProgress();
}

void StreakChallenge::cardPlayed(const Ref<GameCard>& card) {
    if (isMet()) return;
    // Before the cards that leave the run alone, so that undoing one of them does too.
    saveUndoStep();
    if (card->Suit == SUIT_BONUS || card->getHazard() == HazardKind::SandWedge) return;
    if (!qualifies(*card)) {
        resetRun();
    } else if (++_streakCount >= _target) {
        showCount(_streakCount, _target);
        _display->showChallengeMet();
    }
    showProgress();
}

void StreakChallenge::hazardPlayed(const Ref<GameCard>&) {
    saveUndoStep();
    showProgress();
}

void StreakChallenge::cardDrawn(bool, const Ref<GameCard>&) {
    if (isMet()) return;
    saveUndoStep();
    resetRun();
    showProgress();
}

void StreakChallenge::cardRudoroda(const Ref<GameCard>& card) {
    showCardToFollow();
    if (card->Suit == SUIT_BONUS || isMet()) return;
    _streakCount = _previousStreakCount;
    showProgress();
}

std::string StreakChallenge::getMaxProgress() const {
    return progressText(_streakCount >= _target ? _target : _maxStreakCount, _target);
}

void StreakChallenge::onDebugComplete() {
    _streakCount = _target;
    _display->showChallengeMet();
}

bool StreakChallenge::qualifies(const GameCard& card) const {
    const CardList& pile = board().PlayedPile;
    return !_qualifier || _qualifier(card, pile.size() < 2 ? nullptr : pile[pile.size() - 2].get());
}

void StreakChallenge::resetRun() {
    _streakCount = 0;
    checkChallengeFailed();
}

void StreakChallenge::showProgress(const Ref<GameCard>& cardToFollow) {
    if (isMet()) return;
    showCount(_streakCount, _target);
    _maxStreakCount = std::max(_maxStreakCount, _streakCount);
    showCardToFollow(cardToFollow);
}

void StreakChallenge::showCardToFollow(const Ref<GameCard>& card) const {
    const Ref<GameCard> shown = card ? card : board().CurrentDiscard;
    if (!shown) return;
    if (const auto ranks = _display.as<ChallengeUIAsc>()) ranks->setCardValue(shown->Value);
    if (const auto colors = _display.as<ChallengeUIAlt>()) colors->setCardSuit(shown->Suit);
}

StreakChallenge::Qualifier RunChallenge::qualifierOf(std::string_view type) {
    const auto* run = std::ranges::find(RUNS, type, &Run::type);
    return run == std::end(RUNS) ? nullptr : run->qualifier;
}

void RunChallenge::cardDrawn(bool, const Ref<GameCard>& card) {
    saveUndoStep();
    showProgress(card);
}
