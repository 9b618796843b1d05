// State that lasts as long as the process.
#pragma once

#include <utility>

namespace Immortals {

// Makes every manager start over as if the process had just begun, as a run of many tests in one process needs
// between them. First each state that anchored() has made is given the values of a new one, the latest made first:
// those hold what the game built on the managers, a stage, a background, textures, and so let go of it while the
// managers are still there. Then each state that immortal() has made is destroyed, the latest made first, and made
// anew at its next use. A destructor that reaches another manager finds the old state there when that one was made
// earlier, and a new one otherwise. What lifelong() holds is kept. Only between frames, with no other thread using
// the managers.
void renewAll();

// Called once for each kind of state, at its first use.
void enroll(void (*drop)());
void enrollAnchored(void (*reset)());

} // namespace Immortals

namespace ImmortalsDetail {

template <class State>
State*& slot() {
    static State* state = nullptr;
    return state;
}

template <class State>
void drop() {
    delete std::exchange(slot<State>(), nullptr);
}

template <class State>
void reset();

} // namespace ImmortalsDetail

// The one instance of a manager's private state. It is never destroyed while the process runs as a program, so what
// it holds does not run destructors against other managers, or against a GPU context, that have gone already when the
// process exits; Immortals::renewAll replaces it.
template <class State>
State& immortal() {
    State*& state = ImmortalsDetail::slot<State>();
    static const bool first = [&state] {
        Immortals::enroll(&ImmortalsDetail::drop<State>);
        state = new State();
        return true;
    }();
    (void)first;
    if (!state) state = new State();
    return *state;
}

// The same for a state that must outlive a renewal: one that owns a thread, a device or a library's handle, which
// its destructor would not give back.
template <class State>
State& lifelong() {
    static union Storage {
        State state;
        Storage()
            : state() {}
        ~Storage() {}
    } storage;
    return storage.state;
}

// The same for a state that names bound at start-up refer to, such as a class's public members that are references
// into it: it keeps its address for the life of the process, and a renewal gives it the values of a new State. So
// State must be assignable.
template <class State>
State& anchored() {
    static State* const state = [] {
        Immortals::enrollAnchored(&ImmortalsDetail::reset<State>);
        return new State();
    }();
    return *state;
}

template <class State>
void ImmortalsDetail::reset() {
    anchored<State>() = State();
}
