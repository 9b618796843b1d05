// When tournament events and seasons run, and what they offer. All of it follows from the clock and tournaments.json.
#pragma once

#include <cstdint>

#include "base/Value.h"

namespace server {

class Registry;

// Events follow one another without a gap, each with one tournament, and are numbered from 1970. So are the seasons.
// Times are epoch milliseconds.
class Calendar {
public:
    static constexpr int FIRST_HOLE = 1000011;
    static constexpr int HOLES = 9;
    static constexpr int64_t EVENT_LENGTH = 48 * 60 * 60 * 1000;

    explicit Calendar(const Registry& registry);

    static int eventAt(int64_t time) { return static_cast<int>(time / EVENT_LENGTH); }
    static int64_t startOf(int event) { return event * EVENT_LENGTH; }
    // A claim is known to the client by its id alone, so these stay clear of the ids of seasons and buffs.
    static int tournamentOf(int event) { return FIRST_TOURNAMENT + event; }
    static int eventOf(int tournament) { return tournament < FIRST_TOURNAMENT ? -1 : tournament - FIRST_TOURNAMENT; }
    static int seasonOf(int event) { return (event + SEASON_LEAD) / EVENTS_PER_SEASON; }
    static int firstEventOf(int season) { return season * EVENTS_PER_SEASON - SEASON_LEAD; }

    // The whole of tournaments.json.
    const Value& data() const { return _data; }
    const Value& theme(int event) const;
    // Holes count from 0 here. The prize is an "item" and a "quantity", or not set.
    int medalBonus(int hole) const { return _data["medal_bonus"].at(hole).asInt(); }
    const Value& ladderPrize(int hole) const { return _data["ladder_prizes"][std::to_string(hole + 1)]; }
    // The event as the client reads it.
    Value describe(int event) const;

    // Which of the seasons' names and emblems, from 0.
    int emblemOf(int season) const;

private:
    static constexpr int FIRST_TOURNAMENT = 500000;
    static constexpr int EVENTS_PER_SEASON = 14;
    // The events of season 0 that lay before 1970.
    static constexpr int SEASON_LEAD = 7;

    Value holeChanges(int event) const;

    Value _data;
    // The settings of the holes that events are played on, by id.
    std::map<int, Value> _holes;
};

} // namespace server
