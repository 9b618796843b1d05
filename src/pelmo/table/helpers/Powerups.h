// The hold that keeps a tableau from being judged while helper cards are still at work.
#pragma once

#include "base/Callback.h"

#include <deque>

class Powerups : public RefCounted {
public:
    void increment() { ++_count; }
    // At 0 the waiting callbacks run, in the order in which they came.
    void decrement();
    int getPowerupCount() const { return _count; }

    // Runs at once when nothing holds. A waiting callback does not keep its owner alive.
    void setCallback(const Callback<>& callback);
    // Only its first occurrence.
    void removeCallback(const Callback<>& callback);

private:
    int _count = 0;
    std::deque<Callback<>> _waiting;
};
