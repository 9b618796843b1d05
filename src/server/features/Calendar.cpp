// When tournament events and seasons run, and what they offer.
#include "server/features/Calendar.h"

#include "server/Registry.h"

namespace server {
namespace {

// Turns an event or season number into what is on offer then, using two data files read once at
// construction. Themes and hole sets are picked by the number modulo the length of their list, so
// they repeat in a fixed order and nothing is stored per event. describe() gathers the theme,
// times, ticket rules and hole settings into one value for the client.
constexpr int COURSE = 1000005;

// With three entries, number 7 gives entry 1. The list must not be empty, or the modulo divides by
// zero; the constructor checks this.
const Value& inTurn(const Value& list, int number) {
    return list.at(static_cast<size_t>(number) % list.size());
}

int64_t secondsOf(int64_t milliseconds) {
    return milliseconds / 1000;
}

} // namespace

Calendar::Calendar(const Registry& registry)
    : _data(registry.readData("tournaments.json")) {
    for (const Value* list : {&_data["themes"], &_data["hole_sets"], &_data["season"]["names"]}) {
        if (list->items().empty()) throw std::runtime_error("tournaments.json lacks themes, hole sets or seasons");
    }
    const Value packaged = registry.readData("../holes/hole_layouts.json");
    for (const Value& hole : packaged["holes"].items()) {
        // Only tournament holes are kept, so a hole set that names another kind makes
        // holeChanges() throw at its lookup.
        if (kindOfHole(hole["id"].asInt()) == HoleKind::Tournament) _holes[hole["id"].asInt()] = hole;
    }
}

const Value& Calendar::theme(int event) const {
    return inTurn(_data["themes"], event);
}

int Calendar::emblemOf(int season) const {
    return season % static_cast<int>(_data["season"]["names"].size());
}

// Every event is played on the same nine ids, which take on the settings of one of the packaged sets.
Value Calendar::holeChanges(int event) const {
    const int firstOfSet = inTurn(_data["hole_sets"], event).asInt();
    Value changes;
    for (int index = 0; index < HOLES; ++index) {
        // A copy, so that the changes below leave the stored hole as it was for later events.
        Value hole = _holes.at(firstOfSet + index);
        // The hole goes out under one of the shared ids, 1000011 to 1000019, so its packaged id
        // must not go with it.
        hole.erase("id");
        if (ladderPrize(index).isSet()) hole.set("prize", ladderPrize(index));
        changes.set(std::to_string(FIRST_HOLE + index), std::move(hole));
    }
    return changes;
}

Value Calendar::describe(int event) const {
    const Value& look = theme(event);
    const Value& tickets = _data["tickets"];
    const Value start = secondsOf(startOf(event));
    // The end is the next event's start: event 1 runs from second 172800 to 345600, when event 2
    // begins.
    const Value end = secondsOf(startOf(event + 1));
    const Value tournament = Value::Object{{"id", tournamentOf(event)}, {"start", start}, {"end", end}};
    const Value english = Value::Object{{"TOURNAMENT_TITLE", look["title"]},
                                        {"TOURNAMENT_TAGLINE", look["tagline"]},
                                        {"TOURNAMENT_DESCRIPTION", look["description"]}};
    return Value::Object{{"id", event},
                         {"name", look["title"]},
                         {"course_id", COURSE},
                         {"min_holeid", _data["min_hole"]},
                         {"start", start},
                         {"end", end},
                         {"tournaments", Value::Array(1, tournament)},
                         {"sanctioned", true},
                         {"mode", look["mode"]},
                         {"mode_thresholds", look["thresholds"]},
                         {"prizes", _data["prizes"]},
                         {"progressive_bonus", _data["medal_bonus"]},
                         {"ticket_cap", tickets["cap"]},
                         {"ticket_time", tickets["seconds"]},
                         {"ticket_cost", tickets["cost"]},
                         {"ticket_retry", tickets["retry"]},
                         {"ticket_refill", tickets["refill"]},
                         {"ticket_art", look["ticket_art"]},
                         {"backgroundFile", look["background"]},
                         {"soundFile", look["music"]},
                         {"hole_data", holeChanges(event)},
                         {"strings", Value::Object{{"en", english}}}};
}

} // namespace server
