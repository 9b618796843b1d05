// The player's best result on each hole, and how far that takes them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

class HoleDescriptor;
class TournamentEvent;

namespace msg {
class HoleStats;
}

// The score and the stars may come from different games.
struct HoleRecord {
    int score = 0;
    int stars = 0;
    std::optional<int> tournamentId;

    bool operator==(const HoleRecord&) const = default;
};

// By hole id.
using HoleRecords = std::map<int, HoleRecord>;

namespace PlayerItems {

// Holes above this id belong to tournaments and the daily challenge, and count for neither stars nor progress.
inline constexpr int LAST_PROGRESSION_HOLE = 99999;

// A holder sees every later change, until the player changes.
std::shared_ptr<const HoleRecords> HolesPlayed();

// The highest progression hole that the player may play.
int getCurrentHoleID();
int getCurrentCourseID();
// Needed from outside only when the course catalogue has changed.
void updateCurrentHoleID();
// 0 for none.
int getHighestHoleCompleted();
// These two give LAST_PROGRESSION_HOLE + 1 for none. The second passes over holes that were never played.
int getLowestIncompleteHole();
int getLowestHoleWithLessThan3Stars();
// Bonus stars included.
int getTotalStars();

bool isHoleUnlockedByProgress(int holeid);
// Whether the player has come that far: a tournament's hole once the one before it has stars.
bool isHoleOpenToPlay(const HoleDescriptor& hole);
// The star gate. Null is locked.
bool isHoleLocked(const HoleDescriptor* hole);

// 0 without a record.
int getHoleScore(int holeid);
int getHoleStars(int holeid);
// -1 for none.
int getHoleTournamentEventID(int holeid);
// 0 unless the record is of that tournament.
int getHoleTournamentScore(int holeid, int tournamentId);
int getHoleTournamentStars(int holeid, int tournamentId);

struct TournamentStats {
    int medals = 0;
    int score = 0;
};
// Over the event's course, for its current tournament or else its last.
TournamentStats getTournamentStats(const TournamentEvent& event);

// Keeps the better score and the better stars. A tournament hole starts afresh in each tournament.
void updateHole(int holeid, int score, int stars, int tournamentId = -1);
void clearHole(int holeid);
// Replaces all records ("HolesPlayed").
void setHolesPlayed(const std::vector<msg::HoleStats>& holes);

} // namespace PlayerItems
