// Watches for tournaments that begin and end.
#include "pelmo/model/tournaments/TournamentMonitor.h"

#include "base/Log.h"

void TournamentMonitor::init() {
    notYetBuilt("TournamentMonitor::init");
}
