// Counting a run of the cards that the rules let carry it on.
#include "pelmo/table/objectives/StreakChallenge.h"

#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/objectives/ChallengeUIAsc.h"
#include "pelmo/table/objectives/MeterVariants.h"

#include <algorithm>

namespace {

// Counts plays in a row towards a target. While the target is unmet, a play or draw first keeps
// the count in _previousStreakCount, then extends, resets or leaves the run, and ends in
// showProgress(), which redraws the meter and raises the best count so far. Taking a card back
// restores the kept count, one step deep.
constexpr int DEFAULT_TARGET = 5;

CardValue faceOf(const GameCard& card) {
    return {card.Value, card.Suit};
}

} // namespace

// A target of zero or less becomes DEFAULT_TARGET; with 0, isMet() would hold before the first
// play.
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
        // showProgress() does nothing once the target is met, so the last count, such as 5 of 5,
        // is shown here.
        showCount(_streakCount, _target);
        _display->showChallengeMet();
    }
    showProgress();
}

void StreakChallenge::hazardPlayed(const Ref<GameCard>&) {
    // The count stays, but the undo step moves up to it; otherwise a take-back after the hazard
    // would also undo the play before it.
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
    // A run of 3 that a draw cut to 0 comes back as 3.
    _streakCount = _previousStreakCount;
    showProgress();
}

std::string StreakChallenge::getMaxProgress() const {
    // The winning play never reaches _maxStreakCount, which can stand at 4 when a target of 5 is
    // met, so the target itself is reported then.
    return progressText(_streakCount >= _target ? _target : _maxStreakCount, _target);
}

void StreakChallenge::onDebugComplete() {
    _streakCount = _target;
    _display->showChallengeMet();
}

bool StreakChallenge::qualifies(const GameCard& card) const {
    if (!_qualifier) return true;
    const CardList& pile = board().PlayedPile;
    // The card being judged is taken to be on top of the pile already, so the one before it is
    // second from the end; with fewer than two cards the qualifier gets null.
    if (pile.size() < 2) return _qualifier(faceOf(card), nullptr);
    const CardValue previous = faceOf(*pile[pile.size() - 2]);
    return _qualifier(faceOf(card), &previous);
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

void RunChallenge::cardDrawn(bool, const Ref<GameCard>& card) {
    saveUndoStep();
    showProgress(card);
}
