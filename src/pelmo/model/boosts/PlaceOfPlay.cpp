// Holds the restriction of a perk or buff against where the player is.
#include "pelmo/model/boosts/PlaceOfPlay.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"

namespace PlaceOfPlay {
namespace {

using msg::PerkBuff;

// Progression excludes the other two. All three false means the map or a menu, where allows lets
// everything through.
struct Place {
    bool tournament;
    bool daily;
    bool progression;
};

Ref<HoleDescriptor> findHole(std::optional<int> id) {
    return id ? MapCourses::getHoleByID(*id) : nullptr;
}

Place currentPlace() {
    HoleInPlay& board = HoleInPlay::port();
    // A hole that is finishing still counts as being played, so restrictions do not lift before it
    // is over.
    const bool inHole = board.inProgress() || board.isFinishing();
    const Ref<HoleDescriptor> hole = inHole ? findHole(board.holeID()) : nullptr;
    // The open dashboard is enough, even with no hole on the board.
    const bool tournament = TournamentScreens::port().dashboardOpen() || (hole && hole->isTournament());
    const bool daily = DailyScreens::port().dailyScreenOpen() || (inHole && board.holeID() == Daily::HOLE_ID);
    // A hole's dialog counts as progression before play begins, so that perks shown there are
    // already held against that hole.
    return {tournament, daily, !tournament && !daily && (inHole || HoleScreens::port().dialogHoleID())};
}

bool holeIsInRange(const PerkBuff& def) {
    // Without an upper bound the lower one is not tested either.
    if (def.restriction_to() <= 0) return true;
    HoleInPlay& board = HoleInPlay::port();
    const std::optional<int> holeID = board.inProgress() ? board.holeID() : HoleScreens::port().dialogHoleID();
    // No hole at all gives 0, which lies below a range that begins at 1 or later.
    int number = holeID.value_or(0);
    if (def.restriction() == PerkBuff::COURSE_RANGE) {
        const Ref<HoleDescriptor> hole = findHole(holeID);
        // A hole that the catalogue lacks is taken to be on the first course.
        number = hole ? hole->courseID() : 1;
    }
    // Both ends belong to the range: with 10 to 20, hole 20 passes and 21 does not.
    return number >= def.restriction_from() && number <= def.restriction_to();
}

} // namespace

bool allows(const PerkBuff& def) {
    // Exempt from its restriction wherever the player is, so the place is not even looked up.
    if (def.type() == PerkBuff::LIVES_REFRESH) return true;
    const Place place = currentPlace();
    if (!place.tournament && !place.daily && !place.progression) return true;
    switch (def.restriction()) {
    case PerkBuff::TOURNAMENT_ONLY: return place.tournament;
    case PerkBuff::DAILY_ONLY: return place.daily;
    case PerkBuff::MAP_HOLES_ONLY: return place.progression;
    case PerkBuff::COURSE_RANGE:
    // The bounds are read only in progression play; a tournament or daily hole fails here whatever
    // its number.
    case PerkBuff::HOLE_RANGE: return place.progression && holeIsInRange(def);
    default: return true;
    }
}

} // namespace PlaceOfPlay
