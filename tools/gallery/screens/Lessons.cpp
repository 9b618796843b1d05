// The table's tutorials and the objective's pop-up, as far as they need no hole beneath them.
#include "gallery/Screen.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/screens/tournament/NewTournamentChallengeInfoPopUp.h"
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"
#include "pelmo/table/tutorials/GreatshotTutorial.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"

namespace {

// Both objective pop-ups show this hole, so the ordinary and the tournament layout can be compared
// on the same objective.
constexpr int FLAWLESS_HOLE = 9;

const Screen dropDown("lessons-drop-down", [] { make<NewTutorialDropDown>("", L["TUTORIAL_LUCKY"])->show(); });
// The hole is looked up when the screen is opened, not while this constant is being built, when
// the courses need not be loaded yet. The tournament screen below does the same.
const Screen objective("lessons-objective",
                       [] { make<NewChallengeInfoPopUp>(MapCourses::getHoleByID(FLAWLESS_HOLE))->show(); });
const Screen tournamentObjective("lessons-objective-tournament", [] {
    make<NewTournamentChallengeInfoPopUp>(MapCourses::getHoleByID(FLAWLESS_HOLE))->show();
});
const Screen superStreak("lessons-super-streak", [] { GreatshotTutorial::open(); });

} // namespace
