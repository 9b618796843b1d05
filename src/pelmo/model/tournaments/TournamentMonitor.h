// Watches for tournaments that begin and end.
#pragma once

namespace TournamentMonitor {

// Starts its timer.
void init();

} // namespace TournamentMonitor
