// Watches for tournaments that begin, are about to end and have ended, and tells the player.
#pragma once

namespace TournamentMonitor {

// Starts its timer, which runs on real time for the life of the process.
void init();
// The current tournament is in its last five minutes.
bool shouldShowTournamentCountdownTimer();

} // namespace TournamentMonitor
