// Watches for tournaments that begin, are about to end and have ended, and tells the player.
#include "pelmo/model/tournaments/TournamentMonitor.h"

#include "base/Immortal.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "platform/Timer.h"

namespace TournamentMonitor {
namespace {

// Milliseconds.
constexpr double POLL_INTERVAL = 15000;
// A start or an end longer ago than this is no news.
constexpr int DISPLAY_THRESHOLD = 59000;
// Seconds.
constexpr int COUNTDOWN_THRESHOLD = 300;

// The tournament seen on the previous ticks. It keeps its times when the registry is rebuilt.
struct Watched {
    Ref<Tournament> tournament;
    // Used by each banner of the tournament, also by the one for its end, which is queued without
    // looking up the event.
    int ordinal = 0;
    bool countdownShown = false;
};

struct Poll {
    Ref<platform::Timer> timer;
};

Watched& watched() {
    return immortal<Watched>();
}

bool canCueDropDowns() {
    return (MapView::port().mapShowing() || HoleInPlay::port().holeID()) && !TournamentScreens::port().anyDialogOpen();
}

void queueBanner(TournamentScreens::Banner banner) {
    TournamentScreens::port().queueBanner(banner, watched().ordinal);
}

// Runs on each tick from the end of the watched tournament until it is forgotten. While no banner
// can be shown the tournament is kept, so the next tick tries again, until the end is over 59
// seconds old.
void onEnded() {
    if (watched().tournament->millisecondsSinceEnded() > DISPLAY_THRESHOLD) {
        watched() = {};
    } else {
        if (canCueDropDowns()) {
            queueBanner(TournamentScreens::Banner::ENDED);
            // Must follow queueBanner, which reads the ordinal from here.
            watched() = {};
        }
        AppFlows::port().reloadTournamentData();
    }
    AppFlows::port().loadGameSettings();
}

void onUnseen(TournamentEvent& event, const Ref<Tournament>& tournament) {
    const Ref<Tournament> previous = watched().tournament;
    // Both tournaments are looked up by id, so the events compared come from the present registry
    // even if the watched tournament is older.
    if (!previous || TournamentEvent::getEventForTournament(previous->id()) !=
                         TournamentEvent::getEventForTournament(tournament->id())) {
        event.initializeEvent();
    }
    // Replacing the whole record also resets countdownShown, so that the new tournament gets its
    // own warning.
    watched() = {tournament, event.getTournamentOrdinal(tournament->id())};
    event.reportRequirements();
    if (canCueDropDowns() && tournament->millisecondsSinceStarted() <= DISPLAY_THRESHOLD) {
        queueBanner(TournamentScreens::Banner::STARTED);
    }
}

void tick() {
    // The end is tested on the watched tournament itself, since by then it may no longer be the
    // current one.
    if (watched().tournament && watched().tournament->isOver()) return onEnded();

    const auto event = TournamentEvent::getCurrentEvent();
    const auto tournament = event && event->canPlay() ? event->getCurrentTournament() : nullptr;
    if (!tournament) return;
    if (tournament != watched().tournament) return onUnseen(*event, tournament);

    // The exchange comes last so that the flag is set only when the banner is queued. Placed
    // earlier, a tick with a dialog open would use up the warning.
    if (shouldShowTournamentCountdownTimer() && canCueDropDowns() && !std::exchange(watched().countdownShown, true)) {
        queueBanner(TournamentScreens::Banner::ENDING);
    }
}

} // namespace

void init() {
    auto& timer = immortal<Poll>().timer;
    // A second call would otherwise leave two timers ticking.
    if (timer) timer->stop();
    timer = platform::Timer::every(POLL_INTERVAL, &tick);
}

bool shouldShowTournamentCountdownTimer() {
    const auto tournament = TournamentEvent::currentTournament();
    return tournament && tournament->getSecondsRemaining() < COUNTDOWN_THRESHOLD;
}

} // namespace TournamentMonitor
