// The banner that drops in when a tournament of the event begins, is about to end, or has ended.
#pragma once

#include "pelmo/ui/notices/GenericNotification.h"

class TournamentNotification : public GenericNotification {
public:
    using GenericNotification::GenericNotification;

    // The number is the tournament's place in its event, from 1.
    static void queueTournamentStarted(int number);
    static void queueTournamentEnded(int number);
    static void queueTournamentCountdown(int number);

private:
    static void queueText(const char* key, int number);
};
