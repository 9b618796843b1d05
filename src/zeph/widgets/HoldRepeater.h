// The ticks of a held press: one after a wait, then at a quick rate.
#pragma once

#include "platform/Timer.h"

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
        _timer->setDelay(RepeatDelay);
        _timer->start();
    }

    void release() {
        _held = false;
        _timer->stop();
    }

    // While the pointer is away the ticks stop; back again, the next comes a whole interval later.
    void setPointerOver(bool over) {
        if (!over) _timer->stop();
        if (over && _held && !_timer->running()) _timer->start();
    }

private:
    void tick() {
        _timer->setDelay(RepeatRate);
        _timer->start();
        _onTick();
    }

    Callback<> _onTick;
    Ref<platform::Timer> _timer;
    bool _held = false;
};
