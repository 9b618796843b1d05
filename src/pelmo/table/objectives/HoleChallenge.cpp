// Building an objective by its type, and what all kinds share.
#include "pelmo/table/objectives/HoleChallenge.h"

#include "base/Log.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/ChallengeText.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/rules/Runs.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleLongChallenges.h"
#include "pelmo/table/objectives/ModeChallenges.h"
#include "pelmo/table/objectives/StreakChallenge.h"
#include "pelmo/table/objectives/SweeperChallenge.h"
#include "zeph/Util.h"

namespace {

// A streak, limit or score objective takes the first parameter as its number, or 0 when the list
// is empty; only the sweeper gets the whole list. An empty Ref tells buildChallenge that no kind
// matches.
Ref<HoleChallenge> makeKind(const std::string& type, const std::vector<int>& parameters) {
    using namespace ChallengeTypes;
    const int number = parameters.empty() ? 0 : parameters[0];
    if (type == STREAK) return make<StreakChallenge>(number);
    // Runs are recognised by having a qualifier and not by name, so one class serves every type
    // for which Runs knows one.
    if (const auto qualifier = Runs::qualifierOf(type)) return make<RunChallenge>(number, qualifier);
    if (type == FLAWLESS) return make<FlawlessChallenge>();
    if (type == VAVE) return make<VaveModeChallenge>();
    if (type == PELMO) return make<PelmoModeChallenge>();
    if (type == CLEARTAB) return make<ClearTableauChallenge>();
    if (type == DRAWLIMIT) return make<DrawLimitChallenge>(number);
    if (type == SCORE) return make<ScoreChallenge>(number);
    if (type == SWEEPER) return make<SweeperChallenge>(parameters);
    if (type == NO_MISTAKES) return make<NoMistakeChallenge>();
    return {};
}

} // namespace

Ref<HoleChallenge> HoleChallenge::buildChallenge(std::string type, const std::vector<int>& parameters) {
    // The type is replaced before anything is built, so that the object, its stored type and its
    // description all agree. The parameters may stay as they were, since makeKind passes none to
    // the clearing objective.
    if (HoleInPlay::port().challengeCleared()) type = ChallengeTypes::CLEARTAB;
    const auto challenge = makeKind(type, parameters);
    if (!challenge) {
        Log::debug("unknown challenge type " + type);
        return {};
    }
    challenge->type = type;
    // buildUI is virtual and so has to wait until the object is complete: called from the base
    // constructor, it would run the base version and miss the meters of the derived kinds.
    challenge->buildUI(ChallengeTypes::getDescription(type, parameters));
    return challenge;
}

HoleChallenge::HoleChallenge() = default;
HoleChallenge::~HoleChallenge() = default;

void HoleChallenge::buildUI(const std::string& description) {
    _display = make<ChallengeUI>(*this, description);
}

GameBoard& HoleChallenge::board() {
    return *TolvanePelmo::CurrentBoard;
}

// Asks the virtual challengeCriteriaCanBeMet, so a derived class must have its state up to date
// before it calls this.
void HoleChallenge::checkChallengeFailed() const {
    if (!challengeCriteriaCanBeMet()) board().triggerChallengeFail();
}

void HoleChallenge::onChallengeObjectiveComplete(bool challengeComplete) {
    dispatchEvent(ChallengeEvent(ChallengeEvent::CHALLENGE_COMPLETE, challengeComplete));
}

// Without course card counts the answer is always yes. Otherwise every remaining card is taken to
// extend the run: a run of 2 towards 5 is still possible with 3 cards left (2 + 3 >= 5), but not
// with 2.
bool HoleChallenge::enoughCardsLeft(int run, int target) {
    return HoleLayouts::getCourseCardCounts().empty() || run + board().getNumberRemainingCardsInHole() >= target;
}

std::string HoleChallenge::progressText(int count, int target) {
    return Util::numberFormat(count) + "/" + Util::numberFormat(target);
}

// A target of 0, as from an empty parameter list, gives 0 and no division by zero. The result is
// not capped: 6 of 5 gives 1.2.
double HoleChallenge::fraction(int count, int target) {
    return target > 0 ? static_cast<double>(count) / target : 0;
}

void HoleChallenge::showCount(int count, int target) const {
    _display->setProgress(fraction(count, target), progressText(count, target));
}
