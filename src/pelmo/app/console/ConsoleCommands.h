// The game's developer commands, for the text console and its touch grid.
#pragma once

#include <string>

namespace ConsoleCommands {

// Once, after the text console exists.
void init();

// A word as a whole number: its leading number ("12abc" is 12), or the whole word ("12abc" is 0).
int leadingNumber(const std::string& word);
int wholeNumber(const std::string& word);

} // namespace ConsoleCommands
