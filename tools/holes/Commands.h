// The subcommands of pelmo-holes. Each works on the packaged folder and returns the exit status.
#pragma once

#include <string>

class Value;

// Prints every fault in the courses, holes and layouts.
int validate();
// Prints a tuning table from simulated games. With a tuning file, works out anew there only the rows of holes that
// have changed since their row was worked out, or that it lacks, and keeps the others and the header as they stand.
int estimate(int games, const std::string& tuningFile);
// Has the bot play holes first to last of the real game, each with that many seeds, in that many processes, and
// prints each hole's win rate and stars. With a tuning file, gives its rows of those holes star thresholds from the
// bot's scores; with a plot file, draws the win rates there as SVG; with a record file, writes there one line a game
// (its result, score and the counts and events of its log), by which two builds' games compare.
int play(int first, int last, int seeds, int workers, const std::string& tuningFile, const std::string& plotFile,
         const std::string& recordFile);

// A packaged JSON file; throws when it cannot be read.
Value readPackaged(const std::string& name);
// The last hole of the map's courses.
int lastMapHole();
