// The count-down that changes course while the map is held past one of its ends.
#pragma once

#include "base/Ref.h"

class ChangeCourseTimer : public RefCounted {
public:
    ChangeCourseTimer(int courseDelta, double delayTimeSec)
        : _courseDelta(courseDelta)
        , _delayTimeSec(delayTimeSec) {}

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isRunning() const { return _counter > 0; }

    // Does nothing while it runs or is disabled.
    void startTimer();
    void stopTimer();

private:
    void startTransition();
    void tick();

    int _courseDelta;
    double _delayTimeSec;
    int _counter = 0;
    bool _enabled = true;
    bool _transitionOpen = false;
};
