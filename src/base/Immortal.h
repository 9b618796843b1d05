// State that lasts as long as the process.
#pragma once

// The one instance of a manager's private state. It is never destroyed, so what it holds does not run destructors
// against other managers, or against a GPU context, that have gone already when the process exits.
template <class State>
State& immortal() {
    static union Storage {
        State state;
        Storage()
            : state() {}
        ~Storage() {}
    } storage;
    return storage.state;
}
