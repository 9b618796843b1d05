// The three tournament banners.
#include "pelmo/screens/tournament/TournamentNotification.h"

#include "pelmo/core/LocalizedStrings.h"

// Turns a tournament's number into a banner text and queues the banner, with one function for each
// of the three occasions and a shared helper that does the work.
void TournamentNotification::queueTournamentStarted(int number) {
    queueText("TOURNAMENT_STARTED", number);
}

void TournamentNotification::queueTournamentEnded(int number) {
    queueText("TOURNAMENT_ENDED", number);
}

void TournamentNotification::queueTournamentCountdown(int number) {
    queueText("TOURNAMENT_ENDING_PROMPT", number);
}

// The number fills the `num` placeholder of the localized text.
void TournamentNotification::queueText(const char* key, int number) {
    make<TournamentNotification>(L(key, {{"num", std::to_string(number)}}))->queue();
}
