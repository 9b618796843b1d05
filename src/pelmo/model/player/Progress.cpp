// The player's best result on each hole, and how far that takes them.
#include "pelmo/model/player/State.h"

#include "pelmo/core/GameEvents.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"

#include <algorithm>

namespace PlayerItems {
namespace {

HoleRecords& records() {
    return *state().HolesPlayed;
}

HoleRecord recordOf(int holeid) {
    const auto found = records().find(holeid);
    return found == records().end() ? HoleRecord() : found->second;
}

} // namespace

std::shared_ptr<const HoleRecords> HolesPlayed() {
    return state().HolesPlayed;
}

int getCurrentHoleID() {
    return state().CurrentHoleID;
}

int getCurrentCourseID() {
    const auto hole = MapCourses::getHoleByID(getCurrentHoleID());
    return hole ? hole->courseID() : MapCourses::MaxCourseID;
}

// A course bought takes the player to its first hole; one that the map does not have, as a server that lies with the
// bits of what was bought names, takes the player nowhere.
void updateCurrentHoleID() {
    const int bought = getLastCourseUnlocked();
    const int firstOfBoughtCourse =
        bought <= MapCourses::MaxCourseID ? MapCourses::MAP_HOLES_PER_COURSE * (bought - 1) + 1 : 1;
    const int reached = std::max(getHighestHoleCompleted() + 1, firstOfBoughtCourse);
    state().CurrentHoleID = std::max(std::min(reached, MapCourses::MaxHoleID), 1);
}

int getHighestHoleCompleted() {
    int highest = 0;
    for (const auto& [holeid, record] : records()) {
        if (holeid <= LAST_PROGRESSION_HOLE && record.stars > 0) highest = std::max(highest, holeid);
    }
    return highest;
}

int getLowestIncompleteHole() {
    int holeid = 1;
    while (holeid <= LAST_PROGRESSION_HOLE && getHoleStars(holeid) > 0) ++holeid;
    return holeid;
}

int getLowestHoleWithLessThan3Stars() {
    for (const auto& [holeid, record] : records()) {
        if (holeid >= 1 && holeid <= LAST_PROGRESSION_HOLE && record.stars < HoleDescriptor::NUM_STARS_PER_HOLE)
            return holeid;
    }
    return LAST_PROGRESSION_HOLE + 1;
}

// No more than the holes of the map give, each its three: a progression hole's record or the bonus stars of a server
// that claims more count only up to that.
int getTotalStars() {
    constexpr int MOST = HoleDescriptor::NUM_STARS_PER_HOLE;
    int total = std::max(getBonusStars(), 0);
    for (const auto& [holeid, record] : records()) {
        if (holeid <= LAST_PROGRESSION_HOLE) total = sum(total, std::clamp(record.stars, 0, MOST));
    }
    // Before the catalogue is read, the map has no holes to count.
    return MapCourses::MaxHoleID > 1 ? std::min(total, MOST * MapCourses::MaxHoleID) : total;
}

bool isHoleUnlockedByProgress(int holeid) {
    return holeid <= getCurrentHoleID();
}

bool isHoleOpenToPlay(const HoleDescriptor& hole) {
    if (hole.isTournament()) return hole.number() == 1 || getHoleStars(hole.id() - 1) > 0;
    return isHoleUnlockedByProgress(hole.id());
}

bool isHoleLocked(const HoleDescriptor* hole) {
    if (!hole) return true;
    if (hole->courseID() <= getLastCourseUnlocked()) return false;
    return getTotalStars() < hole->unlockStars() && getCurrentHoleID() <= hole->id();
}

int getHoleScore(int holeid) {
    return recordOf(holeid).score;
}

// None below none, and on a hole of the map no more than it gives, whatever a server claimed: every screen that shows
// a hole's stars, or sums them over a course, reads them here. A tournament's hole counts more over its replays.
int getHoleStars(int holeid) {
    const int stars = std::max(recordOf(holeid).stars, 0);
    return holeid <= LAST_PROGRESSION_HOLE ? std::min(stars, HoleDescriptor::NUM_STARS_PER_HOLE) : stars;
}

int getHoleTournamentEventID(int holeid) {
    return recordOf(holeid).tournamentId.value_or(-1);
}

int getHoleTournamentScore(int holeid, int tournamentId) {
    return getHoleTournamentEventID(holeid) == tournamentId ? getHoleScore(holeid) : 0;
}

int getHoleTournamentStars(int holeid, int tournamentId) {
    return getHoleTournamentEventID(holeid) == tournamentId ? getHoleStars(holeid) : 0;
}

TournamentStats getTournamentStats(const TournamentEvent& event) {
    Ref<Tournament> tournament = event.getCurrentTournament();
    if (!tournament) tournament = event.getLastTournament();
    const auto course = MapCourses::getCourseByID(event.courseID());
    TournamentStats stats;
    if (!tournament || !course) return stats;
    for (const auto& hole : course->holes()) {
        stats.medals = sum(stats.medals, getHoleTournamentStars(hole->id(), tournament->id()));
        stats.score = sum(stats.score, getHoleTournamentScore(hole->id(), tournament->id()));
    }
    return stats;
}

void updateHole(int holeid, int score, int stars, int tournamentId) {
    HoleRecord& record = records()[holeid];
    const auto hole = MapCourses::getHoleByID(holeid);
    const bool newTournament = hole && hole->isTournament() && record.tournamentId.value_or(0) != tournamentId;
    if (newTournament) record = {.tournamentId = tournamentId};

    const HoleRecord before = record;
    if (stars > 0) {
        // The score of a lost game gives way to that of the first win, however low.
        record.score = before.stars == 0 ? score : std::max(before.score, score);
        record.stars = std::max(before.stars, stars);
    } else if (before.stars == 0) {
        record.score = std::max(before.score, score);
    }

    updateCurrentHoleID();
    if (newTournament || (stars > 0 && record != before)) save();
}

void clearHole(int holeid) {
    records().erase(holeid);
    save();
}

void setHolesPlayed(const std::vector<msg::HoleStats>& holes) {
    records().clear();
    for (const msg::HoleStats& stats : holes) storeHole(stats);
    updateCurrentHoleID();
    save();
    announce(GameEvents::HOLES_PLAYED);
}

void storeHole(const msg::HoleStats& stats) {
    records()[stats.hole_id()] = {stats.score(), stats.stars(),
                                  stats.has_tournament_id() ? std::optional(stats.tournament_id()) : std::nullopt};
}

} // namespace PlayerItems
