// The developer console of a run for development: the text console, the game's commands and the frame-rate box.
#pragma once

namespace DevConsole {

// Once, when the stage is ready. The backquote key shows the text console; a tap on the frame-rate box in the
// top-left corner shows the grid of commands.
void consoleInit();

} // namespace DevConsole
