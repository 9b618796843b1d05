// The subcommands of pelmo-holes. Each works on the packaged folder and returns the exit status.
#pragma once

#include <string>

class Value;

// Prints every fault in the courses, holes and layouts.
int validate();
// Prints a tuning table from simulated games.
int estimate(int games);

// A packaged JSON file; throws when it cannot be read.
Value readPackaged(const std::string& name);
