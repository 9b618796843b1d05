// Who stands where in a tournament and in a season: the players, among the gophers whom the computer plays.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/proto/common.pb.h"

class Value;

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
    // Of a player in an event, its last win submitted: of equal standings, the one that came to it first is ahead.
    int64_t lastGame = 0;

    bool isPlayer() const { return entrant > 0; }
};

// The best first; an entry's place is its index plus one.
using Standings = std::vector<Standing>;

// Whether a win of `tournament_wins`, by the name `win` (none for the table's own columns), has numbers outside what
// they mean. The standing that the database sums of the wins stops at the largest int and reads a text as nothing, so
// that it does not show such a win: each reader of a standing asks for one among its wins, and each board of an event
// for one among the event's.
std::string unsoundWin(std::string_view win);
// Whether a row of `event_standings`, or of `season_points`, has numbers outside what they mean (a standing's event
// too), as their boards read them: each board's partial index holds only such rows, so that it finds its own wherever
// they sort.
std::string unsoundStanding();
std::string unsoundSeasonPoints();
// Whether the event of a standing of `event_standings`, by the name `standing` (none for the table's own), is no
// event's id: such a standing counts in no season, and is set aside alone.
std::string unsoundStandingEvent(std::string_view standing);
// Whether the points of a prize bracket of `event_brackets`, by the name `bracket` (none for the table's own), are
// outside what a season's points mean, or its event is no event's id: such a bracket adds to no season, and its event
// is closed again, or it is set aside alone.
std::string unsoundBracket(std::string_view bracket);

// Of the scores that have been submitted. Empty before the event.
Standings tournamentStandings(Call& call, const Calendar& calendar, int event);
// The points for holes count at once, those for a bracket when its event is over.
Standings seasonStandings(Call& call, const Calendar& calendar, int season);

// One event's standings as its index gives them, the same as `tournamentStandings` would, without reading those of the
// players behind the entries asked for: its top, its field, and a player's place among its neighbours.
class EventBoard {
public:
    EventBoard(Call& call, const Calendar& calendar, int event);

    // Every entrant, the gophers among them.
    int field() const { return _field; }
    // The first `count`, best first.
    Standings top(int count) const;
    // The player's index, with the standings of the indexes up to four either side of it; nothing without a standing.
    struct Place {
        int index = 0;
        std::map<int, Standing> around;
    };
    std::optional<Place> placeOf(int playerId) const;

private:
    std::vector<Standing> players(const char* byMedals, const char* byPoints, int count, int64_t skipped) const;
    std::vector<Standing> merged(std::vector<Standing> players) const;
    Standing withBracket(Standing standing, int index) const;
    bool isAhead(const Standing& one, const Standing& other) const;

    Call& _call;
    const Value& _theme;
    const int _event;
    const bool _byPoints;
    Standings _gophers;
    // Less the entrants that a read sets aside.
    mutable int _field = 0;
};

// A season's standings as the database keeps them, the same as `seasonStandings` would, without reading those of the
// players behind the entries asked for. Its events that are over are closed first: each one's prize brackets are read
// from its board once, and kept beside the points of its holes.
class SeasonBoard {
public:
    SeasonBoard(Call& call, const Calendar& calendar, int season);

    // Those at the indexes from `first`, as many of `count` as there are, each with its tier.
    std::map<int, Standing> range(int first, int count) const;
    // The player's index and standing; nothing without one.
    std::optional<std::pair<int, Standing>> placeOf(int playerId) const;

private:
    bool isAhead(const Standing& one, const Standing& other) const;
    // Sets aside the rows of no account and counts again the damaged points, wherever they stand.
    void mendRows() const;
    // Sets aside the rows read, by their players as stored and their points, whose players name no account.
    void setAsideUnnamed(const std::vector<std::pair<std::string, std::string>>& unnamed) const;

    Call& _call;
    const Calendar& _calendar;
    const int _season;
    bool _open = false;
    Standings _gophers;
};

// Those in which the calling player has a standing, the earliest first.
std::vector<int> eventsPlayed(Call& call);

std::optional<int> indexOf(const Standings& standings, int entrant);
// The share of the field that is as good or better, in whole percent, rounded up.
int percentileAt(const Standings& standings, int index);
int percentileAt(int index, int field);
msg::UserID publicId(Call& call, const Calendar& calendar, const Standing& standing);

// The prize bracket of the entrant at that index of a field of that size, by its theme's mode; nothing below the last.
std::optional<int> bracketOf(const Value& theme, const Standing& standing, int index, int field);
// The season's tier at that index; nothing below the last.
std::optional<int> tierAt(const Value& tiers, int index);

// What finishing in a prize bracket adds to the season.
int seasonPointsFor(const Calendar& calendar, std::optional<int> bracket);
msg::SeasonPointsInfo seasonPointsInfo(const Calendar& calendar, int season, int points);

} // namespace server
