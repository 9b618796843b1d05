// A hole's identity, its stars and its objective. HoleCards.cpp has what it adds to the deal.
#include "pelmo/model/courses/HoleDescriptor.h"

#include "base/Numbers.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/ChallengeText.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/rules/ChallengeTypes.h"

#include <cmath>

namespace {

// Answers what a hole is and what it asks of the player, mostly by looking things up at call time:
// settings come from GameSettings by hole id, the course from MapCourses by course id. Star
// thresholds are taken from the settings or worked out from the base scores of the layouts, and
// the first result is kept. A score objective is derived from those thresholds, and a perk may
// then lower it. buildChallenge and customizeBoard gather the outcome for a new board.
constexpr int LAST_TUTORIAL_HOLE = 2;
constexpr int MISSING_LAYOUT_SCORE = 1000;
constexpr int DEFAULT_CHALLENGE_PARAM = 5;
// For a perk that names no share.
constexpr double DEFAULT_REDUCTION = 0.5;
constexpr int SCORE_TARGET_STEP = 500;

// A positive number is a percentage of the two-star score.
int scoreTarget(int param, std::vector<int> thresholds) {
    // Padding with zeros makes indexes 0 and 1 valid for a short or empty list. With thresholds
    // 1000, 2000 and 4000, a param of 75 gives 1500, and a param of 0 gives the one-star score,
    // 1000.
    thresholds.resize(HoleDescriptor::NUM_STARS_PER_HOLE);
    return param <= 0 ? thresholds[0] : toInt(static_cast<double>(thresholds[1]) * param / 100);
}

int reducedByPerks(int target, int step) {
    const auto perk = PerkBuffManager::getPerkBuffValue(msg::PerkBuff::REDUCE_HOLE_CHALLENGE_NUMERIC);
    if (!perk.active) return target;
    const double reduction = perk.value > 0 ? perk.value : DEFAULT_REDUCTION;
    // Rounds down to a whole number of steps, but never below 1. A target of 2750 at a reduction
    // of 0.5 is 1375, or 2.75 steps of 500, so it becomes 1000. A target of 800 comes to 0 steps
    // and so to 1.
    return std::max(1, toInt(step * std::floor(target * (1 - reduction) / step)));
}

} // namespace

HoleDescriptor::HoleDescriptor(int courseID, int id, int number, int pinX, int pinY, std::optional<GameMode> mode)
    : x(pinX)
    , y(pinY)
    , _courseID(courseID)
    , _id(id)
    , _number(number)
    , _mode(mode.value_or(id <= LAST_TUTORIAL_HOLE ? GameMode::TUTORIAL : GameMode::DEFAULT)) {}

// addHole reads the id and the course through the Ref it is given, so the fields must be set
// before this runs.
void HoleDescriptor::afterConstruction() {
    MapCourses::addHole(this);
}

Ref<HoleDescriptor> HoleDescriptor::buildFromJSON(int courseID, const Value& record) {
    auto hole = make<HoleDescriptor>(courseID, record["id"].asInt(), record["number"].asInt(), record["x"].asInt(),
                                     record["y"].asInt());
    // The hole is already in the catalogue here. Settings that name an objective win over the
    // course file's record; otherwise the record goes in as an array of one.
    if (hole->getChallengeType().empty()) GameSettings::parseHoleData(Value::Array(1, record));
    return hole;
}

Ref<HoleSettings> HoleDescriptor::settings() const {
    const auto record = GameSettings::findHole(_id);
    // The other methods read through the result without a check, so it must not be empty.
    return record ? record : make<HoleSettings>(_id);
}

int HoleDescriptor::displayNumber() const {
    if (!isTournament()) return _id;
    auto event = TournamentEvent::getCurrentEvent();
    // Between events the last one still supplies the numbering.
    if (!event) event = TournamentEvent::getLastEvent();
    const auto eventCourse = event ? MapCourses::getCourseByID(event->courseID()) : nullptr;
    return eventCourse ? eventCourse->getHoleIndexByID(_id) + 1 : 0;
}

Ref<CourseDescriptor> HoleDescriptor::course() const {
    return MapCourses::getCourseByID(_courseID);
}

bool HoleDescriptor::isTournament() const {
    // A hole whose course is not in the catalogue counts as no tournament hole.
    return course() && course()->isTournament();
}

bool HoleDescriptor::isTutorial() const {
    // Goes by the id alone, so it can differ from gameMode() when the constructor was given a
    // mode.
    return _id <= LAST_TUTORIAL_HOLE;
}

std::string HoleDescriptor::background() const {
    return course() ? course()->getBackgroundForHole(_id) : "";
}

std::vector<int> HoleDescriptor::layout() const {
    return settings()->layouts;
}

int HoleDescriptor::par() const {
    // One for each layout listed, repeats and unreadable ones included. The par noted in a layout
    // file plays no part.
    return static_cast<int>(settings()->layouts.size());
}

int HoleDescriptor::unlockStars() const {
    if (MapView::port().unlockAll()) return 0;
    const auto record = GameSettings::findHole(_id);
    // Asks GameSettings directly, because settings() would hide a missing record behind a blank
    // one. Without a record the hole asks for more stars than anyone can have.
    return record ? record->unlockStars : std::numeric_limits<int>::max();
}

Value HoleDescriptor::TournamentPrize() const {
    return settings()->tournamentPrize;
}

bool HoleDescriptor::hasStars() const {
    // Looks at the settings only. starCriteria() can still give worked-out thresholds when this is
    // false.
    return !settings()->starCriteria.empty();
}

std::vector<int> HoleDescriptor::starCriteria() const {
    if (Daily::isDaily(this)) return {};
    // The kept list does not follow later changes to the settings or layouts. The daily hole
    // returns before this, so nothing is kept for it.
    if (!_starCriteria) _starCriteria = workOutThresholds();
    return *_starCriteria;
}

std::vector<int> HoleDescriptor::workOutThresholds() const {
    // Only a list of exactly three is used as it stands; with any other length the thresholds are
    // worked out below.
    if (settings()->starCriteria.size() == NUM_STARS_PER_HOLE) return settings()->starCriteria;

    double base = 0;
    for (const int layoutId : layout()) {
        const auto tableau = HoleLayouts::getLayout(layoutId);
        // A layout that cannot be read still adds points. One layout worth 3000 and one missing
        // make a base of 4000, which in a tutorial gives thresholds of 1000, 2000 and 4000.
        base += tableau ? tableau->getBaseScore() : MISSING_LAYOUT_SCORE;
    }
    std::vector<int> thresholds;
    for (const double factor : isTutorial() ? std::vector{0.25, 0.5, 1.0} : GameSettings::StarScoreMultipliers)
        thresholds.push_back(toInt(base * factor));
    return thresholds;
}

std::string HoleDescriptor::getChallengeType() const {
    return settings()->challenge;
}

std::vector<int> HoleDescriptor::getChallengeParams(bool applyBuffs) const {
    const std::string type = getChallengeType();
    const bool forScore = type == ChallengeTypes::SCORE;
    int param = settings()->challengeParam;
    if (forScore) {
        // The daily hole awards no stars, but its target still follows from what they would cost.
        param = scoreTarget(param, Daily::isDaily(this) ? workOutThresholds() : starCriteria());
    } else if (param <= 0 && ChallengeTypes::requiresParam(type)) {
        param = DEFAULT_CHALLENGE_PARAM;
    }
    // The perk must come last, because until scoreTarget has run a score param may be a percentage
    // and not points. A target of 1500 halved is 750 and drops to 500; a count of 5 halved drops
    // to 2.
    if (applyBuffs && ChallengeTypes::isNumericChallenge(type))
        param = reducedByPerks(param, forScore ? SCORE_TARGET_STEP : 1);
    return {param};
}

std::string HoleDescriptor::getChallengeDescription(bool applyBuffs) const {
    const std::string type = getChallengeType();
    const std::string text =
        ChallengeTypes::isKnown(type) ? ChallengeTypes::getDescription(type, getChallengeParams(applyBuffs)) : "";
    return text.empty() ? L["CHALLENGE_CLEARTAB"] : text;
}

ChallengeRequest HoleDescriptor::buildChallenge() const {
    const std::string type = getChallengeType();
    // Once the board in play has its challenge cleared, or when the type is unknown, clearing the
    // tableau is the objective. Otherwise the board gets the number with perks applied, which
    // getChallengeParams leaves out by default.
    if (!ChallengeTypes::isKnown(type) || HoleInPlay::port().challengeCleared()) return {ChallengeTypes::CLEARTAB, {0}};
    return {type, getChallengeParams(true)};
}

BoardCustomization HoleDescriptor::customizeBoard() const {
    const std::string type = getChallengeType();
    // The locks go by how far the player has come, not by this hole's id, so an early hole played
    // again later has both modes open. A hole whose objective is one of the modes never locks that
    // mode.
    const int reached = PlayerItems::getCurrentHoleID();
    return {
        .untimed = !isTimed(),
        .lockFlawless = type != ChallengeTypes::FLAWLESS && reached < GameSettings::UnlockFlawlessAtHole,
        .lockVave = type != ChallengeTypes::VAVE && reached < GameSettings::UnlockVaveAtHole,
        .challenge = buildChallenge(),
    };
}
