// The ways in which an event ranks its players into prize brackets, and the texts that describe the brackets.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TournamentEvent;

// Named for what an event's thresholds mean.
enum class TournamentPrizeMode {
    // One bracket for each place.
    Place,
    // Each bracket's share of the field.
    Percent,
    // Each bracket's number of players.
    Count,
    // The medals that each bracket takes, the highest first.
    Tally,
    // The score that each bracket takes, the highest first.
    Points,
};

// The names are those of the constants, in their exact case.
std::optional<TournamentPrizeMode> GetTournamentPrizeModeFromString(std::string_view name);
std::string toString(TournamentPrizeMode mode);

// Always five.
std::vector<std::string> getBracketTitles(const TournamentEvent& event);
// One for each threshold; none for an event without a prize mode.
std::vector<std::string> getBracketDescriptions(const TournamentEvent& event);
