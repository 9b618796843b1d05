// The ticks of a held press: one after a wait, then at a quick rate.
#pragma once

#include "platform/Clock.h"
#include "platform/Timer.h"

// The ticks keep their cadence from the press: each is due a whole interval after the one before was due, not after
// the frame that ran it, so a hold of a given length gives the same count of ticks at any frame rate.
class HoldRepeater : public RefCounted {
public:
    // Milliseconds.
    static constexpr double RepeatDelay = 500;
    static constexpr double RepeatRate = 100;

    explicit HoldRepeater(const Callback<>& onTick)
        : _onTick(onTick)
        , _timer(make<platform::Timer>(RepeatDelay, Callback<>(this, &HoldRepeater::tick))) {}

    bool isHeld() const { return _held; }

    void press() {
        _held = true;
        _ticked = false;
        waitFromNow(RepeatDelay);
    }

    void release() {
        _held = false;
        _timer->stop();
    }

    // While the pointer is away the ticks stop; back again, the next comes a whole interval later.
    void setPointerOver(bool over) {
        if (!over) _timer->stop();
        if (over && _held && !_timer->running()) waitFromNow(_ticked ? RepeatRate : RepeatDelay);
    }

private:
    void waitFromNow(double interval) {
        _due = platform::Clock::milliseconds() + interval;
        _timer->setDelay(interval);
        _timer->start();
    }

    void tick() {
        _ticked = true;
        // A tick missed by a long frame is not made up for.
        const double now = platform::Clock::milliseconds();
        _due = _due + RepeatRate > now ? _due + RepeatRate : now + RepeatRate;
        _timer->setDelay(_due - now);
        _timer->start();
        _onTick();
    }

    Callback<> _onTick;
    Ref<platform::Timer> _timer;
    bool _held = false;
    bool _ticked = false;
    // On the platform clock, when the next tick is due.
    double _due = 0;
};
