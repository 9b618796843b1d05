// The rules of the objectives that are judged over the whole hole.
#include "pelmo/table/objectives/HoleLongChallenges.h"

#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/objectives/MeterVariants.h"
#include "zeph/Util.h"

#include <algorithm>

// Does not dispatch CHALLENGE_COMPLETE; the flag is what isMet reports afterwards.
void FlagChallenge::succeed() {
    _isMet = true;
    _display->showChallengeMet();
}

// ---- All cards

ClearTableauChallenge::ClearTableauChallenge()
    : _numTableaus(board().Hole->par()) {}

void ClearTableauChallenge::buildUI(const std::string& description) {
    HoleChallenge::buildUI(description);
    showCount(0, _numTableaus);
}

void ClearTableauChallenge::roundComplete(int roundNum) {
    // Kept as it comes for getMaxProgress, while the meter's count is capped at the number of
    // tableaux.
    _currTableauProgress = roundNum;
    if (roundNum >= _numTableaus) _isMet = true;
    // The last tableau counts too: the meter reads 3/3, not 2/3, under the end of a three-stroke hole.
    showCount(std::min(roundNum, _numTableaus), _numTableaus);
}

// ---- Few draws in a row

DrawLimitChallenge::DrawLimitChallenge(int target)
    : _target(target) {
    // The flag belongs to the base class, so it cannot be set in the initializer list.
    _isMet = true;
}

void DrawLimitChallenge::buildUI(const std::string& description) {
    HoleChallenge::buildUI(description);
    showCount(0, _target);
}

void DrawLimitChallenge::cardPlayed(const Ref<GameCard>&) {
    // Any play ends the row of draws. With a target of 2, a third draw after a play fails (1, 2,
    // 3), while before the first play it takes a fourth (0, 1, 2, 3), because the count starts at
    // -1.
    setDrawCount(0);
}

void DrawLimitChallenge::cardDrawn(bool, const Ref<GameCard>&) {
    setDrawCount(_drawCount + 1);
}

void DrawLimitChallenge::cardRudoroda(const Ref<GameCard>& card) {
    // Draws are undone under the draw button, so other cards leave the count alone.
    if (card == board().DrawButton) setDrawCount(_drawCount - 1);
}

void DrawLimitChallenge::setDrawCount(int count) {
    // Once the limit has been passed, neither a play nor an undo gets beyond this line, which
    // makes the failure final and leaves the meter at the count that broke the limit.
    if (!_isMet) return;
    _drawCount = count;
    // The count can be -1 before the first play, and the meter shows that as 0.
    showCount(std::max(0, count), _target);
    _isMet = count <= _target;
}

// ---- A score

void ScoreChallenge::buildUI(const std::string& description) {
    HoleChallenge::buildUI(description);
    // Starts from the score that the board already has, which need not be 0.
    showScore(board().Score->getScore());
}

void ScoreChallenge::update() {
    // After success the meter stays as it is, even if an undo lowers the score.
    if (_isMet) return;
    _maxScore = board().Score->getScore();
    showScore(_maxScore);
    if (_maxScore >= _target) succeed();
}

bool ScoreChallenge::isMet() {
    // Compares the board's total, where update looks at the running score alone. With a target of
    // 1000, a running score of 900 and a total of 1050, update leaves the objective open, but this
    // call fills the meter and completes it.
    if (!_isMet && board().TotalScore() >= _target) {
        showScore(_target);
        succeed();
    }
    return _isMet;
}

void ScoreChallenge::showScore(int score) const {
    // Only the text is capped: a score of 1200 towards 1000 passes on a fraction of 1.2, but reads
    // as the target.
    _display->setProgress(fraction(score, _target), scoreText(score));
}

std::string ScoreChallenge::scoreText(int score) const {
    return Util::numberFormat(std::min(score, _target)) + "/" + Util::numberFormat(_target);
}

// ---- No mistake

void NoMistakeChallenge::buildUI(const std::string& description) {
    _display = make<ChallengeUINoMistake>(*this, description);
}

void NoMistakeChallenge::rememberMove(const Ref<GameCard>& card) {
    // After a fault the remembered move is frozen, so that later plays do not replace the one
    // whose undoing takes the fault back.
    if (!_mistakeMade) _lastCard = card;
}

void NoMistakeChallenge::cardDrawn(bool error, const Ref<GameCard>&) {
    // Every draw is the same button, so undoing a later one must not pass for undoing the fault.
    if (_mistakeMade) _lastCard.reset();
    // Must come before recordFault, because rememberMove ignores moves once a fault stands. This
    // way a faulty draw is itself the move to undo.
    rememberMove(board().DrawButton);
    if (error) recordFault();
}

void NoMistakeChallenge::mistake() {
    // A wrong tap is forgiven while there is no last card and the played pile holds at most the
    // opening card.
    const bool nothingPlayedYet = !board().LastCard && board().PlayedPile.size() <= 1;
    if (!nothingPlayedYet) recordFault();
}

void NoMistakeChallenge::recordFault() {
    if (_isMet || _mistakeMade) return;
    // Set before checkChallengeFailed, which reaches challengeCriteriaCanBeMet and reads this very
    // flag. The guard above keeps a second fault from shaking the meter again.
    _mistakeMade = true;
    _display->challengeFailed();
    checkChallengeFailed();
}

void NoMistakeChallenge::cardRudoroda(const Ref<GameCard>& card) {
    // Compares identity, not rank or suit. If card A is played and a wrong tap follows, the
    // remembered move is still A, and undoing A clears the fault.
    if (_isMet || card.get() != _lastCard.get()) return;
    _lastCard.reset();
    _mistakeMade = false;
    _display->resetChallenge();
}

void NoMistakeChallenge::roundComplete(int roundNum) {
    // Success is decided only when the last tableau is cleared: with a par of 3, rounds 1 and 2
    // change nothing.
    if (roundNum >= board().Hole->par() && !_mistakeMade) succeed();
}
