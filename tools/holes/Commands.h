// The subcommands of pelmo-holes. Each works on the packaged folder and returns the exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Value;

// Prints every fault in the courses, holes and layouts.
int validate();
// Prints a tuning table from simulated games. With a tuning file, works out anew there only the rows of holes that
// have changed since their row was worked out, or that it lacks, and keeps the others and the header as they stand.
int estimate(int games, const std::string& tuningFile);
// Has the bot play these holes of the real game, in the order given, each with that many seeds, in that many
// processes, and prints each hole's win rate and stars. With a tuning file, gives its rows of those holes star
// thresholds from the bot's scores; with a plot file, draws the win rates there as SVG; with a record file, writes
// there one line a game (its result, score and the counts and events of its log), by which two builds' games compare.
// Fails when a hole won less than `leastWins` of its games (a share from 0 to 1). The tuning table's rows whose
// stars are the simulation's are tuned; a row with the stars that players play refuses the run unless `anew`.
int play(const std::vector<int>& holes, int seeds, int workers, double leastWins, const std::string& tuningFile,
         bool anew, const std::string& plotFile, const std::string& recordFile);

// Hole ids as an option of `play --holes` gives them, as "100,120-125"; throws on anything else.
std::vector<int> holesOf(const std::string& list);
// Ordered ids as runs: `runsOf(ids, ", ", " to ")` reads "100, 120 to 125", and `runsOf(ids, ",", "-")` is what
// `play --holes` takes.
std::string runsOf(const std::vector<int>& ids, std::string_view separator, std::string_view to);

// A packaged JSON file; throws when it cannot be read.
Value readPackaged(const std::string& name);
// The last hole of the map's courses.
int lastMapHole();
