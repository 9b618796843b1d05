// Who stands where in a tournament and in a season: the players, among the gophers whom the computer plays.
#pragma once

#include <optional>
#include <vector>

#include "messages/proto/common.pb.h"

namespace server {

class Calendar;
class Call;

struct Standing {
    // An account's id, or below 0 for a gopher.
    int entrant = 0;
    int holesWon = 0;
    int medals = 0;
    // Season points, in a season.
    int score = 0;
    // The prize bracket or the season's tier, from 0; nothing below the last.
    std::optional<int> bracket{};

    bool isPlayer() const { return entrant > 0; }
};

// The best first; an entry's place is its index plus one.
using Standings = std::vector<Standing>;

// Of the scores that have been submitted. Empty before the event.
Standings tournamentStandings(Call& call, const Calendar& calendar, int event);
// The points for holes count at once, those for a bracket when its event is over.
Standings seasonStandings(Call& call, const Calendar& calendar, int season);

// Those in which the calling player has a standing, the earliest first.
std::vector<int> eventsPlayed(Call& call);

std::optional<int> indexOf(const Standings& standings, int entrant);
// The share of the field that is as good or better, in whole percent, rounded up.
int percentileAt(const Standings& standings, int index);
msg::UserID publicId(Call& call, const Calendar& calendar, const Standing& standing);

// What finishing in a prize bracket adds to the season.
int seasonPointsFor(const Calendar& calendar, std::optional<int> bracket);
msg::SeasonPointsInfo seasonPointsInfo(const Calendar& calendar, int season, int points);

} // namespace server
