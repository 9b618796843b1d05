// Counting the sweeper's streaks, and its text panel.
#include "pelmo/table/objectives/SweeperChallenge.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/HUDContainer.h"

#include <algorithm>

namespace {

// Counts plays since the last draw and turns them into completed streaks, shown as text. buildUI()
// makes the lines, and showTally() rewrites the lower two after each change. A play or draw copies
// the whole tally to _beforeLastMove before changing it, and a card taken back restores that copy.
constexpr double LINE_WIDTH = 256;
constexpr double LINE_HEIGHT = 32;
constexpr double TEXT_SIZE = 24;

Ref<GlimTextRendered> addLine(GlimElementContainer& panel, const std::string& text) {
    auto line = make<GlimTextRendered>(LINE_WIDTH, LINE_HEIGHT, text,
                                       TextStyles::getTextFormat(TextStyles::YELLOW_GAME, TEXT_SIZE));
    // The line is not a child yet, so the count is that of the lines above it: the third lands at
    // 2 * 32 = 64.
    line->setY(panel.numChildren() * LINE_HEIGHT);
    return panel.addChild(line);
}

} // namespace

// The streak size is held at 1 or more because cardPlayed() divides by it.
SweeperChallenge::SweeperChallenge(const std::vector<int>& parameters)
    : _targetStreaks(parameters.empty() ? DEFAULT_NUM_STREAKS : parameters[0])
    , _streakSize(parameters.size() < 2 ? DEFAULT_STREAK_SIZE : std::max(1, parameters[1])) {}

SweeperChallenge::~SweeperChallenge() = default;

void SweeperChallenge::buildUI(const std::string&) {
    const auto panel = board().NewHUD->addChild(make<GlimElementContainer>());
    panel->setScale(HUDContainer::upperHUDScale);
    addLine(*panel,
            "CHALLENGE: " + std::to_string(_targetStreaks) + " STREAKS OF " + std::to_string(_streakSize) + "CARDS");
    _completedLine = addLine(*panel, {});
    _currentLine = addLine(*panel, {});
    showTally();
}

void SweeperChallenge::showTally() const {
    _completedLine->setText("STREAKS COMPLETED: " + progressText(_now.totalStreaks, _targetStreaks));
    _currentLine->setText("CURRENT STREAK: " + std::to_string(_now.sequence));
}

void SweeperChallenge::cardPlayed(const Ref<GameCard>& card) {
    if (card->Suit == SUIT_BONUS || isMet()) return;
    _beforeLastMove = _now;
    // The sequence runs on past a full streak: with a size of 10, plays 10 and 20 without a draw
    // complete one each.
    if (++_now.sequence % _streakSize == 0) ++_now.totalStreaks;
    showTally();
    if (isMet()) onChallengeObjectiveComplete(true);
}

void SweeperChallenge::cardDrawn(bool, const Ref<GameCard>&) {
    if (isMet()) return;
    _beforeLastMove = _now;
    _now.sequence = 0;
    showTally();
}

void SweeperChallenge::cardRudoroda(const Ref<GameCard>& card) {
    if (card->Suit == SUIT_BONUS || isMet()) return;
    // Both counts go back together: undoing a tenth play gives a sequence of 9 and takes back its
    // streak, unless that play met the objective.
    _now = _beforeLastMove;
    showTally();
}
