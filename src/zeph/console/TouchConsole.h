// A grid with a button for each console command, so that a tester need not type.
#pragma once

#include "zeph/console/TextConsole.h"

// A button hands its line to the text console's parser. Any tap closes the grid.
namespace TouchConsole {

inline constexpr int MAX_COLUMNS = 4;
inline constexpr int MAX_ROWS = 16;

// The buttons follow those already there, column by column; a command that finds no room can still be typed.
void addCommands(const Console::CommandTable& commands);

void toggle();
void open();
void close();

} // namespace TouchConsole
