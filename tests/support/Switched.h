// A process-wide switch set for as long as a test, or a part of it, runs: it has its old value again however the
// test ends, an ASSERT included, so that the next test in the same process starts as a new process would.
#pragma once

#include <utility>

template <class T>
class Switched {
public:
    Switched(T& place, T value)
        : _place(place)
        , _old(std::exchange(place, std::move(value))) {}
    ~Switched() { _place = std::move(_old); }
    Switched(const Switched&) = delete;
    Switched& operator=(const Switched&) = delete;

private:
    T& _place;
    T _old;
};
