// Calls on a later turn of the frame loop. They follow the platform clock, and so run on while the game is paused.
#pragma once

#include "base/Callback.h"

namespace platform {

// A running timer keeps itself and its callback's owner alive: dropping the Ref does not stop it.
class Timer : public RefCounted {
public:
    enum class Repeat { Once, Forever };

    // Both start the timer at once. Delays are in milliseconds.
    static Ref<Timer> after(double delay, const Callback<>& callback);
    static Ref<Timer> every(double interval, const Callback<>& callback);

    // A stopped timer. A repeating one fires at most once a turn, and does not make up for ticks that it missed.
    Timer(double delay, Callback<> callback, Repeat repeat = Repeat::Once);

    // Waits the whole delay from now, also when already running.
    void start();
    void stop();
    bool running() const { return _ticket != 0; }

    double delay() const { return _delay; }
    // Takes effect at the next start or tick.
    void setDelay(double delay) { _delay = delay; }

private:
    friend void runDueCalls();

    void schedule(double due);

    double _delay;
    Callback<> _callback;
    Repeat _repeat;
    double _due = 0;
    // Orders timers that are due at the same moment; 0 while stopped.
    uint64_t _ticket = 0;
};

// Calls back on the next turn of the loop, in the order of posting, keeping the callback's owner alive until then.
void post(const Callback<>& callback);

// For the frame loop: runs what was posted before this turn, then the timers that are due.
void runDueCalls();
// On the platform clock, when runDueCalls next has something to run: now while a call is posted, INFINITY while
// nothing waits.
double nextDueTime();

} // namespace platform
